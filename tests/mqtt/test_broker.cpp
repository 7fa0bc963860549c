#include "tests/mqtt/test_broker.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>

#include "tests/support/repeat_until.h"

namespace {

sockaddr_in loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    return address;
}

int freePort() {
    const int probe = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = loopback(0);
    socklen_t length = sizeof address;
    ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(probe);
    return ntohs(address.sin_port);
}

bool takesConnections(int port) {
    const int client = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_in address = loopback(port);
    const bool taken =
        ::connect(client, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(client);
    return taken;
}

// A broker started as root would become the user mosquitto, who cannot
// read the test's folder.
std::string currentUser() {
    const passwd* entry = ::getpwuid(::geteuid());
    return entry != nullptr ? entry->pw_name : "root";
}

}  // namespace

TestBroker::TestBroker(const std::string& folder, const Login& login, Transport transport)
    : folder_(folder), port_(freePort()) {
    std::ofstream config(folder_ + "/mosquitto.conf");
    config << "listener " << port_ << " 127.0.0.1\n"
           << "user " << currentUser() << "\n"
           << "persistence false\n";
    if (transport == Transport::Tls) {
        tlsPort_ = freePort();
        const std::string key = folder_ + "/broker.key";
        const std::string command =
            "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 -addext "
            "subjectAltName=IP:127.0.0.1 -keyout '" +
            key + "' -out '" + certificate() + "' >/dev/null 2>&1";
        if (std::system(command.c_str()) == 0) {
            config << "listener " << tlsPort_ << " 127.0.0.1\ncertfile " << certificate()
                   << "\nkeyfile " << key << "\n";
        }
    }
    if (login.user.empty()) {
        config << "allow_anonymous true\n";
        return;
    }
    const std::string passwords = folder_ + "/passwords";
    const std::string command = std::string(MOSQUITTO_PASSWD) + " -c -b '" + passwords + "' '" +
                                login.user + "' '" + login.password + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) == 0) {
        config << "allow_anonymous false\npassword_file " << passwords << "\n";
    }
}

TestBroker::~TestBroker() {
    stop();
}

bool TestBroker::start() {
    broker_ = ::fork();
    if (broker_ == 0) {
        const int log =
            ::open((folder_ + "/mosquitto.log").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        ::dup2(log, STDOUT_FILENO);
        ::dup2(log, STDERR_FILENO);
        ::close_range(3, ~0U, 0);
        const std::string config = folder_ + "/mosquitto.conf";
        ::execl(MOSQUITTO_BROKER, MOSQUITTO_BROKER, "-c", config.c_str(), nullptr);
        ::_exit(127);
    }
    return pollUntil([this] { return takesConnections(port_); }, std::chrono::seconds(10));
}

void TestBroker::stop() {
    if (broker_ <= 0) {
        return;
    }
    ::kill(broker_, SIGTERM);
    ::waitpid(broker_, nullptr, 0);
    broker_ = -1;
}

std::string TestBroker::url() const {
    return "mqtt://127.0.0.1:" + std::to_string(port_);
}
