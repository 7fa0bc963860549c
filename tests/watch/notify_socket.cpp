#include "tests/watch/notify_socket.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <sstream>

NotifySocket::NotifySocket()
    : name_("brelk-notify-" + std::to_string(::getpid()) + "-" +
            std::to_string(reinterpret_cast<std::uintptr_t>(this))),
      socket_(::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0)) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Abstract: a zero byte, then the name.
    std::memcpy(address.sun_path + 1, name_.data(), name_.size());
    ::bind(socket_, reinterpret_cast<const sockaddr*>(&address),
           static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name_.size()));
}

NotifySocket::~NotifySocket() {
    ::close(socket_);
}

std::string NotifySocket::variable() const {
    return "NOTIFY_SOCKET=@" + name_;
}

std::vector<std::string> NotifySocket::until(const std::string& line,
                                             std::chrono::milliseconds limit) {
    std::vector<std::string> lines;
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            end - std::chrono::steady_clock::now());
        pollfd waiting{socket_, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&waiting, 1, static_cast<int>(left.count())) <= 0) {
            return lines;
        }
        char datagram[4096];
        const ssize_t got = ::recv(socket_, datagram, sizeof datagram, 0);
        if (got <= 0) {
            continue;
        }
        std::istringstream notice(std::string(datagram, static_cast<std::size_t>(got)));
        for (std::string each; std::getline(notice, each);) {
            lines.push_back(each);
        }
        if (std::find(lines.begin(), lines.end(), line) != lines.end()) {
            return lines;
        }
    }
}
