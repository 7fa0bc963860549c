#pragma once

// Inside the platform layer only: the widget behind a capture window.

#include <QImage>
#include <QWidget>
#include <chrono>

#include "platform/camera/camera_stream.h"

namespace platform {

// How long a grab waits for the camera's next frame: one tick of the
// program's 40 ms timer, so a grab never holds up the user interface longer.
constexpr std::chrono::milliseconds kGrabWait{40};

// Shows the frame it grabbed last at its top-left corner, unscaled: a smaller
// frame leaves the rest black, a larger one is cut at the window's edges.
class CaptureWindow : public QWidget {
  public:
    explicit CaptureWindow(QWidget* parent);

    bool connectDriver(int driver);
    // Shows the camera's newest frame; true while the camera runs. Once it
    // has failed, the window keeps its last frame.
    bool grabFrame();
    // Writes the frame shown; false when there is none or the file could not
    // be written.
    bool saveFrame(const char* fileName) const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    CameraStream stream_;
    QImage frame_;
};

}  // namespace platform
