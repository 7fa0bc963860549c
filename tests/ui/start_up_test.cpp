// Start-up with and without a camera, and the main window's own handling.

#include <QApplication>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QTimerEvent>
#include <algorithm>

#include "analysis/frame_store.h"
#include "analysis/snapshot.h"
#include "capture/capture_view.h"
#include "program_run.h"

namespace {

// Used to show that rawImage, the read-back of the screen, was never filled.
bool allZero(const std::uint8_t* begin, const std::uint8_t* end) {
    return std::all_of(begin, end, [](std::uint8_t byte) { return byte == 0; });
}

class StartUp : public ProgramRun {};

TEST_F(StartUp, WithoutACameraSaysSoAndStaysIdleUntilClosed) {
    // Each starts at the opposite of what the test expects, so a scenario that never runs fails
    // the checks.
    bool analysisWindowOpened = true;
    bool ticking = true;
    const bool connected = runWithoutCamera([&] {
        analysisWindowOpened = analysis() != nullptr;
        ticking = mainWindow()->ticking();
        EXPECT_TRUE(mainWindow()->retrying()) << "the camera is looked for again";
    });

    EXPECT_FALSE(connected);
    ASSERT_EQ(messageBoxes_->shown().size(), 1u);
    const ShownMessageBox& message = messageBoxes_->shown().front();
    EXPECT_EQ(message.text, "Webcam not found ");
    EXPECT_EQ(message.caption, "ui_tests");
    EXPECT_EQ(message.icon, QMessageBox::Warning);
    // The main window is disabled while the warning is up.
    EXPECT_FALSE(message.mainWindowEnabled);
    EXPECT_FALSE(analysisWindowOpened);
    EXPECT_FALSE(ticking);
    EXPECT_TRUE(allZero(rawImage, rawImage + kFrameBytes)) << "a tick read the screen back";
    // Without a camera no working folder is recorded, and nothing is saved.
    EXPECT_EQ(saveFolder[0], '\0');
    EXPECT_TRUE(snapshotFiles().empty());
}

TEST_F(StartUp, OpensTheAnalysisWindowWithItsDefaults) {
    run([&] {
        EXPECT_TRUE(analysis()->isVisible());
        EXPECT_EQ(textOf(analysis()->thresholdField()), "50000");
        EXPECT_EQ(textOf(analysis()->filterField()), "4");
        EXPECT_EQ(analysis()->focusWidget(), static_cast<QWidget*>(analysis()->saveButton()));
        EXPECT_STRNE(saveFolder, "");
        EXPECT_EQ(mainWindow()->windowTitle(), "brelk Tesmarin");
        EXPECT_EQ(analysis()->windowTitle(), "RED-ADI2");
        EXPECT_EQ(mainWindow()->size(), QSize(600, 488));
        EXPECT_EQ(analysis()->size(), QSize(600, 535));
        EXPECT_EQ(mainWindow()->m_hCapture->geometry(), QRect(0, 0, 600, 480));
    });
    EXPECT_TRUE(messageBoxes_->shown().empty());
}

TEST_F(StartUp, TheTickTimerRunsOnceTheWindowsAreUp) {
    // Built without run(), so nothing stops the timer that OnInitDialog starts.
    window_ = std::make_unique<TestedMainWindow>(cameraSource_);
    ASSERT_TRUE(window_->OnInitDialog());
    EXPECT_TRUE(window_->ticking());
}

TEST_F(StartUp, EscAndEnterDoNotCloseTheMainWindow) {
    run([&] {
        pressKey(mainWindow(), Qt::Key_Escape);
        pressKey(mainWindow(), Qt::Key_Return);
        EXPECT_TRUE(mainWindow()->isVisible());
        EXPECT_TRUE(analysis()->isVisible());
        // Neither key requests a save either.
        EXPECT_EQ(saveRequested, 0);
    });
}

TEST_F(StartUp, OnlyTheTickTimerTicks) {
    run([&] {
        requestSave();
        // A timer id that is not the tick timer's leaves everything as it was: no read-back and no
        // save, though a save was requested.
        QTimerEvent other(987654);
        QCoreApplication::sendEvent(mainWindow(), &other);
        flushPaints();
        EXPECT_EQ(saveRequested, 1);
        EXPECT_TRUE(allZero(rawImage, rawImage + kFrameBytes));
        EXPECT_EQ(imageNumber, 1);
        tick();
        EXPECT_EQ(imageNumber, 2);
        // Only the real tick writes the requested snapshot and fills rawImage.
        EXPECT_FALSE(allZero(rawImage, rawImage + kFrameBytes));
    });
    EXPECT_EQ(snapshotFiles(), (std::vector<std::string>{"xx1.jpg"}));
}

TEST_F(StartUp, ClosingTheMainWindowTakesTheAnalysisWindowAlong) {
    run([] {});
    // Destroying the main window must leave no analysis window among the top-level widgets.
    window_.reset();
    for (QWidget* window : QApplication::topLevelWidgets()) {
        EXPECT_EQ(dynamic_cast<CWin2Dlg*>(window), nullptr) << "an analysis window is left";
    }
}

TEST_F(StartUp, F1AsksForHelpThatIsNotThere) {
    run([&] {
        pressKey(analysis(), Qt::Key_F1);
        pressKey(mainWindow(), Qt::Key_F1);
    });
    // F1 in each of the two windows gives the same message, two in all.
    ASSERT_EQ(messageBoxes_->shown().size(), 2u);
    for (const auto& message : messageBoxes_->shown()) {
        EXPECT_EQ(message.text, "Die Hilfe konnte nicht aufgerufen werden.");
    }
}

// Hidden, the analysis window makes no snapshots: the main window says so,
// and a key or its context menu brings the analysis window back.
TEST_F(StartUp, TitleSaysDetectionIsPausedWhileTheAnalysisWindowIsHidden) {
    run([&] {
        pressKey(analysis(), Qt::Key_Escape);
        ASSERT_FALSE(analysis()->isVisible());
        EXPECT_NE(mainWindow()->windowTitle().indexOf("detection paused"), -1);
        pressKey(mainWindow(), Qt::Key_F2);
        EXPECT_TRUE(processEventsUntil([&] { return analysis()->isVisible(); }, 5000));
        EXPECT_EQ(mainWindow()->windowTitle(), "brelk Tesmarin");

        analysis()->hide();
        // Queued before the context event is sent, so it runs while events are handled with the
        // menu up; it then finds the menu as the active popup and triggers its first action.
        QTimer::singleShot(0, [] {
            QMenu* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            ASSERT_TRUE(menu->actions().front()->isEnabled());
            menu->actions().front()->trigger();
            menu->close();
        });
        QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(10, 10),
                                mainWindow()->mapToGlobal(QPoint(10, 10)));
        QCoreApplication::sendEvent(mainWindow(), &click);
        EXPECT_TRUE(processEventsUntil([&] { return analysis()->isVisible(); }, 5000));
    });
}

}  // namespace
