#pragma once

// The main window: shows the camera picture and runs the 40 ms tick that
// grabs, saves, reads back and filters each frame.

#include <QBasicTimer>
#include <QIcon>
#include <QWidget>
#include <memory>

#include "analysis/frame_tick.h"
#include "snapshot_file/snapshot_format.h"
#include "source/source_name.h"

class CaptureView;
class CWin2Dlg;
class ScreenPlace;

class CbrelkDlg : public QWidget, private TickSource {
  public:
    // Snapshots of `source` are written in `format`.
    explicit CbrelkDlg(const frame_source::SourceName& source,
                       const SnapshotFormat& format = SnapshotFormat());
    ~CbrelkDlg() override;

    // Connects the camera, takes the save folder, opens the analysis window
    // and starts the tick. Without the camera it says so and tries it again
    // every two seconds, going on from there once it answers; false then.
    bool OnInitDialog();
    void OnTimer(int timerId);
    // Brings the analysis window back after it was hidden.
    void showAnalysisWindow();

    CaptureView* m_hCapture;
    // Null until the camera has been connected.
    CWin2Dlg* analysisWindow() const { return analysisWindow_.get(); }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

    // Grab, the snapshot asked for, read-back, grey and background, and the
    // analysis paint asked for, which measures and decides on snapshots.
    void tick();

    QBasicTimer tickTimer_;
    QBasicTimer retryTimer_;

  private:
    void startRunning();
    void showDetectionState(bool analysisShown);

    void grabFrame() override;
    void saveFrame(const DueSnapshot& due) override;
    void readBack() override;

    QIcon m_hIcon;
    std::unique_ptr<CWin2Dlg> analysisWindow_;
    ScreenPlace* analysisPlace_ = nullptr;
};
