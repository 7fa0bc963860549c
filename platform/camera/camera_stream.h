#pragma once

// Inside the platform layer only: one camera as a GStreamer pipeline that
// decodes what the camera sends, converts it to 32-bit pixels and keeps only
// the newest frame, in the camera's own size.

#include <QImage>
#include <chrono>

typedef struct _GstElement GstElement;

namespace platform {

// How long a camera may take to deliver its first frame.
constexpr std::chrono::milliseconds kFirstFrameTimeout{5000};
// How often a camera that failed after connecting is looked for again.
constexpr std::chrono::milliseconds kRestartInterval{2000};

class CameraStream {
  public:
    CameraStream() = default;
    CameraStream(const CameraStream&) = delete;
    CameraStream& operator=(const CameraStream&) = delete;
    ~CameraStream();

    // (Re)starts the stream on camera `driver`; true once its first frame has
    // arrived. May be called again after the camera failed.
    bool connect(int driver);
    // Waits at most `wait` for a frame newer than the last one taken and
    // returns the newest frame taken so far: a null image before the first,
    // the last one while the camera is away. A camera that failed after it
    // was connected is started again every few seconds; a recording that
    // ended stays at its last frame.
    QImage takeNewestFrame(std::chrono::milliseconds wait);
    bool isRunning() const { return pipeline_ != nullptr; }

  private:
    void restartIfDue();
    bool startPipeline(GstElement* source);
    bool waitForFirstFrame();
    bool takeFrame(std::chrono::milliseconds wait);
    bool cameraFailed();
    void stop();

    GstElement* pipeline_ = nullptr;
    GstElement* sink_ = nullptr;
    QImage newestFrame_;
    // The driver of the last successful connection; -1 before it.
    int connectedDriver_ = -1;
    // Whether that source is started again after it failed or ended.
    bool comesBack_ = true;
    std::chrono::steady_clock::time_point nextRestart_;
};

}  // namespace platform
