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

    explicit TestBroker(const std::string& folder, const Login& login = {});
    TestBroker(const TestBroker&) = delete;
    TestBroker& operator=(const TestBroker&) = delete;
    ~TestBroker();

    // Starts it and waits until it takes connections; whether it does.
    bool start();
    void stop();
    int port() const { return port_; }
    // mqtt://127.0.0.1:PORT
    std::string url() const;

  private:
    std::string folder_;
    int port_ = 0;
    pid_t broker_ = -1;
};
