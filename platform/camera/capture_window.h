#pragma once

// Inside the platform layer only: the widget behind a capture window.

#include <chrono>
#include <memory>
#include <string>
#include <system_error>

#include "platform/camera/outage_line.h"
#include "platform/gdi/picture_window.h"
#include "source/frame.h"
#include "source/live_source.h"

namespace platform {

// How long a grab waits for the camera's next frame: one tick of the
// program's 40 ms timer, so a grab never holds up the user interface longer.
constexpr std::chrono::milliseconds kGrabWait{40};

// Shows the shown picture of the frame it grabbed last at its top-left
// corner, cut at the window's edges; black before the first frame.
class CaptureWindow : public PictureWindow {
  public:
    explicit CaptureWindow(QWidget* parent);
    ~CaptureWindow() override;

    bool connectDriver(int driver);
    // Shows the camera's newest frame; true while the camera runs. Once it
    // has failed, the window keeps its last frame; a camera that ran once
    // is looked for again every few seconds, a recording stays at its end.
    bool grabFrame();
    // Writes the frame shown, at the source's own size, under a new name:
    // std::errc::file_exists when the name is taken, which leaves that file
    // as it was. A name in the start folder, relative or by the start
    // folder's name, goes into that folder whatever it is called now.
    std::error_code saveFrame(const char* fileName) const;
    QImage shownPicture() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    // Where `fileName` lies in the start folder, or nullptr for a name
    // elsewhere.
    const char* nameInStartFolder(const char* fileName) const;
    bool startFolderIsThere() const;

    OutageLine outageLine_;
    std::unique_ptr<frame_source::LiveSource> source_;
    // Whether the source ever delivered: only then is it looked for again.
    bool connectedOnce_ = false;
    frame_source::FramePtr frame_;
    // The working folder at creation, held open so that snapshots stay in
    // it when it is renamed, and its name then, which names of it start
    // with. Once the folder is removed, the name is all there is.
    int startFolder_;
    std::string startFolderName_;
};

}  // namespace platform
