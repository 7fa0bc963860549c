#pragma once

// Runs the real program's windows in a fresh working folder, with a test
// scene or no camera in place of the webcam. The tick timer is stopped once
// the windows are up, and the test ticks itself, so nothing waits on the
// 40 ms timer.

#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "message_boxes.h"
#include "source/source_name.h"
#include "ui/brelk_dlg.h"
#include "ui/demo_scene.h"
#include "ui/win2_dlg.h"

class QLineEdit;
class UpDownControl;

// The main window as a test drives it.
class TestedMainWindow : public CbrelkDlg {
  public:
    using CbrelkDlg::CbrelkDlg;
    using CbrelkDlg::tick;

    bool ticking() const { return tickTimer_.isActive(); }
    bool retrying() const { return retryTimer_.isActive(); }
    void stopTicking() { tickTimer_.stop(); }
};

class ProgramRun : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the program on cameraSource_; `scenario` runs once its windows
    // are up, with the tick timer stopped, and the main window is closed
    // after it. Whether the camera was connected.
    bool run(const std::function<void()>& scenario);
    // Starts the program without a camera; `scenario` runs once it said so.
    bool runWithoutCamera(const std::function<void()>& scenario);

    TestedMainWindow* mainWindow() const { return window_.get(); }
    CWin2Dlg* analysis() const { return window_->analysisWindow(); }
    // One tick of the main window and the analysis paint it asks for.
    void tick();
    void ticks(int count);
    // Runs the paints asked for so far.
    static void flushPaints();
    // Presses and releases the key where the window's focused control, or
    // with none the window itself, receives it.
    static void pressKey(QWidget* window, Qt::Key key);
    static void typeInto(QLineEdit* field, const char* text);
    static std::string textOf(const QLineEdit* field);
    static void clickArrow(UpDownControl* spin, bool upper);
    // What the screen shows of the window, without painting it again.
    static QImage shownOnScreen(QWidget* window);

    // The working folder the program was started in.
    std::string saveFolderPath() const;
    // Snapshot files in the working folder, in number order.
    std::vector<std::string> snapshotFiles() const;
    static std::optional<QImage> readSnapshot(const std::string& file);

    bool start(const frame_source::SourceName& source, const std::function<bool()>& ready,
               const std::function<void()>& scenario);

    frame_source::SourceName cameraSource_;
    QTemporaryDir folder_;
    std::string previousFolder_;
    std::optional<MessageBoxes> messageBoxes_;
    std::unique_ptr<TestedMainWindow> window_;
};

// Handles events until the condition holds or the time is up; whether it
// holds in the end.
bool processEventsUntil(const std::function<bool()>& condition, int timeoutMs);

// A grey scene that never changes.
frame_source::SourceName stillScene(int grey);
