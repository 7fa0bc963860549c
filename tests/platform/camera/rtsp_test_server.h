#pragma once

// For tests: an RTSP camera on 127.0.0.1 that serves a solid colour, by
// default at 640 x 480 as JPEG over RTP, or as an HD camera does in H.264 or
// H.265, on a main loop of its own. It can be stopped and started again on
// the same port, like a camera switched off and on.

#include <memory>
#include <string>

#include "test_camera_server.h"

enum class RtspCodec { kJpeg, kH264, kH265 };

struct RtspStream {
    RtspCodec codec = RtspCodec::kJpeg;
    int width = 640;
    int height = 480;
};

// Whether this machine has the encoder that serves `codec`.
bool canServe(RtspCodec codec);

class RtspTestServer : public TestCameraServer {
  public:
    explicit RtspTestServer(const RtspStream& stream = {});
    ~RtspTestServer();
    RtspTestServer(const RtspTestServer&) = delete;
    RtspTestServer& operator=(const RtspTestServer&) = delete;

    bool start(unsigned rgb) override;
    void requireLogin(const std::string& user, const std::string& password) override;
    void stop() override;
    // rtsp://127.0.0.1:PORT/test
    std::string uri() const override;

  private:
    struct Loop;
    RtspStream stream_;
    std::unique_ptr<Loop> loop_;
    int port_ = 0;
    std::string user_;
    std::string password_;
};
