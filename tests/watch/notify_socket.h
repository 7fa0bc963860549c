#pragma once

// For tests: the service manager's end of sd_notify, a datagram socket in
// the abstract namespace that a program finds through NOTIFY_SOCKET.

#include <chrono>
#include <string>
#include <vector>

class NotifySocket {
  public:
    NotifySocket();
    ~NotifySocket();
    NotifySocket(const NotifySocket&) = delete;
    NotifySocket& operator=(const NotifySocket&) = delete;

    // "NOTIFY_SOCKET=@...", for the program's environment.
    std::string variable() const;
    // The notices that came within `limit`, one "NAME=value" a line each,
    // until one holds `line`; all that came when none did.
    std::vector<std::string> until(const std::string& line, std::chrono::milliseconds limit);

  private:
    std::string name_;
    int socket_ = -1;
};
