#pragma once

// For tests: a server on 127.0.0.1 that answers the first request of every
// connection (HTTP or RTSP: headers ending in an empty line) with what its
// script writes, one connection at a time, and notes the requests it read. A script ends when the
// client closes the connection (a write then fails) or when it returns; the server stops with the
// test.

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class HostileHttpServer {
  public:
    // Writes an answer to `client`; `send` returns false once the client has
    // gone.
    using Send = std::function<bool(const std::string& bytes)>;
    using Script = std::function<void(const std::string& request, const Send& send)>;

    explicit HostileHttpServer(Script script);
    ~HostileHttpServer();
    HostileHttpServer(const HostileHttpServer&) = delete;
    HostileHttpServer& operator=(const HostileHttpServer&) = delete;

    int port() const { return port_; }
    // http://127.0.0.1:PORT/video.mjpg
    std::string uri() const;
    // The request headers read so far, one string a request.
    std::vector<std::string> requests() const;
    // Bytes the scripts wrote, all connections together.
    long long bytesSent() const { return bytesSent_; }
    // Whether a client closed its connection while a script wrote to it.
    bool clientLeft() const { return clientLeft_; }

  private:
    void serve();

    Script script_;
    int listening_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<long long> bytesSent_{0};
    std::atomic<bool> clientLeft_{false};
    mutable std::mutex mutex_;
    std::vector<std::string> requests_;
    std::thread thread_;
};

// A JPEG picture of 64 x 48, made once by GStreamer.
const std::string& smallJpegPicture();
