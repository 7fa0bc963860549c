/*
 * Speaks HTTP/1.1 to the loopback address by hand over raw sockets. connectTo opens a TCP
 * connection, and httpExchange sends the whole request and then hands the socket to answerOn.
 * answerOn collects bytes until the peer closes or the time limit runs out, then splits head from
 * body at the first blank line and reads the status. HttpAnswer::header looks a name up in that
 * head without regard to case.
 */
#include "tests/web/http_exchange.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>

namespace {

using Clock = std::chrono::steady_clock;

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

std::string HttpAnswer::header(const std::string& name) const {
    // Starting the search at "\r\n" skips the status line and keeps a name from matching the end
    // of a longer one: "type" never matches "Content-Type:".
    const std::string wanted = "\r\n" + lower(name) + ":";
    const std::size_t at = lower(head).find(wanted);
    if (at == std::string::npos) {
        return {};
    }
    // Leading spaces are skipped. For the head's last header there is no "\r\n" after it, so npos
    // takes the rest: "HTTP/1.1 200 OK\r\nContent-Type: text/html" gives "text/html".
    const std::size_t start = head.find_first_not_of(' ', at + wanted.size());
    return head.substr(start, head.find("\r\n", start) - start);
}

int connectTo(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

HttpAnswer answerOn(int fd, std::chrono::milliseconds limit) {
    const Clock::time_point until = Clock::now() + limit;
    std::string bytes;
    HttpAnswer answer;
    char chunk[65536];
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
        pollfd ready{fd, POLLIN, 0};
        // The time left is worked out again on each pass, so the limit covers the whole read and
        // not each wait. A poll timeout leaves `closed` false.
        if (left <= 0 || ::poll(&ready, 1, static_cast<int>(left)) <= 0) {
            break;
        }
        const ssize_t got = ::recv(fd, chunk, sizeof chunk, 0);
        // Zero means the peer closed the connection; an error is treated the same way.
        if (got <= 0) {
            answer.closed = true;
            break;
        }
        bytes.append(chunk, static_cast<std::size_t>(got));
    }
    ::close(fd);
    const std::size_t end = bytes.find("\r\n\r\n");
    answer.head = bytes.substr(0, end);
    // Without a blank line, the whole reply counts as head and the body stays empty.
    answer.body = end == std::string::npos ? "" : bytes.substr(end + 4);
    // The status is taken only after an "HTTP/1.1 " prefix, from characters 9 to 11: "HTTP/1.1 404
    // Not Found" gives 404.
    if (bytes.rfind("HTTP/1.1 ", 0) == 0 && bytes.size() >= 12) {
        answer.status = std::stoi(bytes.substr(9, 3));
    }
    return answer;
}

HttpAnswer httpExchange(int port, const std::string& request, std::chrono::milliseconds limit) {
    const int fd = connectTo(port);
    if (fd < 0) {
        return {};
    }
    for (std::size_t sent = 0; sent < request.size();) {
        // MSG_NOSIGNAL turns a peer that has already closed into an error return instead of
        // SIGPIPE; partial sends go on from where they stopped.
        const ssize_t n = ::send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) {
            break;
        }
        sent += static_cast<std::size_t>(n);
    }
    return answerOn(fd, limit);
}

std::string getRequest(int port, const std::string& path, const std::string& extraHeaders) {
    return "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) + "\r\n" +
           extraHeaders + "\r\n";
}
