#pragma once

// Inside the platform layer only: the widget behind a capture window.

#include <QImage>
#include <QWidget>
#include <chrono>
#include <string>
#include <system_error>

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
    ~CaptureWindow() override;

    bool connectDriver(int driver);
    // Shows the camera's newest frame; true while the camera runs. Once it
    // has failed, the window keeps its last frame.
    bool grabFrame();
    // Writes the frame shown under a new name: std::errc::file_exists when
    // the name is taken, which leaves that file as it was. A name in the
    // start folder, relative or by the start folder's name, goes into that
    // folder whatever it is called now.
    std::error_code saveFrame(const char* fileName) const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    // Where `fileName` lies in the start folder, or nullptr for a name
    // elsewhere.
    const char* nameInStartFolder(const char* fileName) const;
    bool startFolderIsThere() const;

    CameraStream stream_;
    QImage frame_;
    // The working folder at creation, held open so that snapshots stay in
    // it when it is renamed, and its name then, which names of it start
    // with. Once the folder is removed, the name is all there is.
    int startFolder_;
    std::string startFolderName_;
};

}  // namespace platform
