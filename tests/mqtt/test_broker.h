#pragma once

// A real MQTT broker, Debian's mosquitto, on a free port of 127.0.0.1 in a
// folder of the test's, which the test stops and starts again on the same
// port.

#include <sys/types.h>

#include <string>

class TestBroker {
  public:
    // With a user, only that user with that password is let in; without,
    // anybody.
    struct Login {
        std::string user;
        std::string password;
    };

    // With Tls, a listener of TLS on a port of its own besides the plain
    // one, with a certificate for 127.0.0.1 in certificate(), which no
    // system trusts.
    enum class Transport { Plain, Tls };

    explicit TestBroker(const std::string& folder, const Login& login = {},
                        Transport transport = Transport::Plain);
    TestBroker(const TestBroker&) = delete;
    TestBroker& operator=(const TestBroker&) = delete;
    ~TestBroker();

    // Starts it and waits until it takes connections; whether it does.
    bool start();
    void stop();
    int port() const { return port_; }
    int tlsPort() const { return tlsPort_; }
    std::string certificate() const { return folder_ + "/broker.pem"; }
    // mqtt://127.0.0.1:PORT
    std::string url() const;

  private:
    std::string folder_;
    int port_ = 0;
    int tlsPort_ = 0;
    pid_t broker_ = -1;
};
