#pragma once

// Where the page listens, as --listen names it: a numeric address and a
// port, "127.0.0.1:8080" or "[::1]:8080". Names are not looked up, so what
// the program binds is what the command line says.

#include <optional>
#include <string>

namespace web {

struct ListenAddress {
    // Without brackets: "127.0.0.1", "::1".
    std::string host;
    // 0: any free port, which the program then says.
    int port = 0;
    // Only this machine can reach it.
    bool loopback = false;
};

// Nothing, with `problem` in one line, for anything but ADDRESS:PORT.
std::optional<ListenAddress> parseListenAddress(const std::string& text, std::string* problem);

// "127.0.0.1:8080", "[::1]:8080": the address as a Host header names it.
std::string hostAndPort(const std::string& host, int port);

}  // namespace web
