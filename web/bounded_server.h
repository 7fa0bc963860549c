#pragma once

// cpp-httplib's server held to bounds that slow or hostile clients cannot
// move: a fixed set of worker threads, a limit on the connections taken at
// once (those past it are told 503 and closed by the accepting thread
// without reading them), a request that must arrive whole, and small,
// within a few seconds of its connection, and a response whose reader may
// stall only so long. Every connection serves one request.

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstddef>

namespace web {

struct ServerLimits {
    int workers = 16;
    // Connections being served or waiting for a worker.
    int connections = 256;
    // From the connection's acceptance to its request's last byte.
    std::chrono::milliseconds requestTime{5000};
    // The whole request, line and headers.
    std::size_t requestBytes = 16 * 1024;
    // The longest a reader may leave a response unread, and the longest a
    // response may take in all.
    std::chrono::milliseconds writeStall{5000};
    std::chrono::milliseconds responseTime{60000};
};

class BoundedServer : public httplib::Server {
  public:
    explicit BoundedServer(const ServerLimits& limits);
    ~BoundedServer() override;

    // Binds `host` and `port` (0: any free one) with room for as many
    // connections waiting to be accepted as may be served at once; the port
    // bound, or -1.
    int bindTo(const std::string& host, int port);
    // Ends the server: the accepting, and every connection at its next wait.
    void stopAll();

  private:
    bool process_and_close_socket(socket_t sock) override;

    ServerLimits limits_;
    // Readable once stopAll() was called, for the waits of the connections.
    int stopPipe_[2] = {-1, -1};
};

}  // namespace web
