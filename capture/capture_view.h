#pragma once

// The capture window: the camera's newest frame shown in the top-left
// corner of the main window, and the frame at the source's own size saved as
// a snapshot.

#include <QImage>
#include <QWidget>
#include <chrono>
#include <memory>
#include <string>

#include "analysis/snapshot.h"
#include "capture/outage_line.h"
#include "messages/save_report.h"
#include "snapshot_file/snapshot_format.h"
#include "source/frame.h"
#include "source/live_source.h"
#include "source/source_name.h"

// How long a grab waits for the camera's next frame: one tick of the
// program's 40 ms timer, so a grab never holds up the user interface longer.
constexpr std::chrono::milliseconds kGrabWait{40};

// The shown picture of the frame grabbed last at its top-left corner, cut at
// the window's edges; black before the first frame.
class CaptureView : public QWidget {
  public:
    // Snapshots are written in `format`.
    CaptureView(QWidget* parent, frame_source::SourceName source,
                const SnapshotFormat& format = SnapshotFormat());
    ~CaptureView() override;

    // Opens the source and waits for its first frame; whether it came.
    bool connectDriver();
    // Shows the camera's newest frame; true while the camera runs. Once it
    // has failed, the window keeps its last frame; a camera is looked for
    // again every two seconds, a recording stays at its end.
    bool grabFrame();
    // Writes the frame shown, at the source's own size, as the due snapshot
    // under the next free name where the due one is taken: an existing file
    // is never replaced. A name in the start folder, relative or by the
    // start folder's name, goes into that folder whatever it is called now.
    // A snapshot not written is said on standard error.
    SaveOutcome saveFrame(const DueSnapshot& due);
    // The picture shown, sharing the frame's pixels; null before the first.
    QImage shownPicture() const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    std::error_code writeFrame(const char* fileName) const;
    // Where `fileName` lies in the start folder, or nullptr for a name
    // elsewhere.
    const char* nameInStartFolder(const char* fileName) const;
    bool startFolderIsThere() const;

    OutageLine outageLine_;
    frame_source::LiveSource source_;
    frame_source::FramePtr frame_;
    SnapshotFormat format_;
    SaveReport saveReport_;
    // The working folder at creation, held open so that snapshots stay in
    // it when it is renamed, and its name then, which names of it start
    // with. Once the folder is removed, the name is all there is.
    int startFolder_;
    std::string startFolderName_;
};
