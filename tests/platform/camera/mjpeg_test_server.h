#pragma once

// For tests: a camera on 127.0.0.1 that serves a solid colour at 640 x 480
// as MJPEG over HTTP (multipart/x-mixed-replace), 25 pictures a second, to
// one client at a time, as most IP cameras do. Stopping it closes the
// connection and the port; starting it again listens on the same port.

#include <QByteArray>
#include <atomic>
#include <string>
#include <thread>

#include "test_camera_server.h"

class MjpegTestServer : public TestCameraServer {
  public:
    MjpegTestServer() = default;
    ~MjpegTestServer();
    MjpegTestServer(const MjpegTestServer&) = delete;
    MjpegTestServer& operator=(const MjpegTestServer&) = delete;

    bool start(unsigned rgb) override;
    void requireLogin(const std::string& user, const std::string& password) override;
    void stop() override;
    // http://127.0.0.1:PORT/video.mjpg
    std::string uri() const override;

  private:
    void serve(int listening);
    void stream(int client);

    QByteArray picture_;
    // The request header line a client must send; empty when anyone may watch.
    QByteArray login_;
    int port_ = 0;
    int listening_ = -1;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};
