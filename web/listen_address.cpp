/*
 * Turns a --listen argument into a host, a port and whether only this machine can reach that host,
 * and writes a host and port back the way a Host header names them. The address must be numeric:
 * inet_pton decides it, so no name is ever looked up, and loopback is read from the parsed bytes,
 * not from the text.
 */
#include "web/listen_address.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <cstring>

namespace web {

namespace {

bool isLoopback4(const in_addr& address) {
    return (ntohl(address.s_addr) >> 24) == 127;
}

bool isLoopback6(const in6_addr& address) {
    if (IN6_IS_ADDR_LOOPBACK(&address)) {
        return true;
    }
    // Besides ::1 itself, an IPv4 address mapped into IPv6 (::ffff:a.b.c.d) is judged by its last
    // four bytes as IPv4.
    if (!IN6_IS_ADDR_V4MAPPED(&address)) {
        return false;
    }
    in_addr mapped;
    std::memcpy(&mapped, address.s6_addr + 12, sizeof mapped);
    return isLoopback4(mapped);
}

std::optional<int> portOf(const std::string& text) {
    // At most five digits keeps stoi from overflowing or throwing; "0" passes and means any free
    // port, "08080" gives 8080, and "65536" fails below.
    if (text.empty() || text.size() > 5 ||
        text.find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
    }
    const int port = std::stoi(text);
    if (port > 65535) {
        return std::nullopt;
    }
    return port;
}

}  // namespace

std::optional<ListenAddress> parseListenAddress(const std::string& text, std::string* problem) {
    const std::string wrong = "--listen: '" + text +
                              "' is not ADDRESS:PORT with a numeric address, such as "
                              "127.0.0.1:8080 or [::1]:8080";
    ListenAddress listen;
    std::string port;
    if (!text.empty() && text.front() == '[') {
        const std::size_t close = text.find("]:");
        if (close == std::string::npos) {
            *problem = wrong;
            return std::nullopt;
        }
        listen.host = text.substr(1, close - 1);
        port = text.substr(close + 2);
        in6_addr address;
        if (inet_pton(AF_INET6, listen.host.c_str(), &address) != 1) {
            *problem = wrong;
            return std::nullopt;
        }
        listen.loopback = isLoopback6(address);
    } else {
        // Splitting at the last colon means an unbracketed IPv6 text such as "::1:8080" yields
        // host "::1", which AF_INET then refuses.
        const std::size_t colon = text.rfind(':');
        if (colon == std::string::npos) {
            *problem = wrong;
            return std::nullopt;
        }
        listen.host = text.substr(0, colon);
        port = text.substr(colon + 1);
        in_addr address;
        if (inet_pton(AF_INET, listen.host.c_str(), &address) != 1) {
            *problem = wrong;
            return std::nullopt;
        }
        listen.loopback = isLoopback4(address);
    }
    const std::optional<int> number = portOf(port);
    if (!number) {
        *problem = wrong;
        return std::nullopt;
    }
    listen.port = *number;
    return listen;
}

std::string hostAndPort(const std::string& host, int port) {
    const bool v6 = host.find(':') != std::string::npos;
    return (v6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

}  // namespace web
