#pragma once

// For tests: HTTP spoken by hand over a socket to 127.0.0.1, so that a test
// sends exactly the bytes it means, hostile ones included.

#include <chrono>
#include <string>

struct HttpAnswer {
    // 0 when no status line came.
    int status = 0;
    std::string head;
    std::string body;
    // The server closed the connection before the limit.
    bool closed = false;

    // The value of the header `name` (any case); empty when it is missing.
    std::string header(const std::string& name) const;
};

// Connects to 127.0.0.1:`port`, or -1.
int connectTo(int port);
// Sends `request` whole and reads until the server closes the connection,
// at most `limit` long.
HttpAnswer httpExchange(int port, const std::string& request,
                        std::chrono::milliseconds limit = std::chrono::milliseconds(5000));
// Reads what comes on `fd` until it is closed, at most `limit` long, and
// closes it.
HttpAnswer answerOn(int fd, std::chrono::milliseconds limit);
// A GET of `path`, with `extraHeaders` ("Name: value\r\n" each).
std::string getRequest(int port, const std::string& path, const std::string& extraHeaders = "");
