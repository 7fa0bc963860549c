// The program's two windows on the screen the tests run on (a large one, and
// small ones through Qt's scale factor): each frame lies on the screen's
// available area, moved no further than that takes, and the analysis window
// is a transient of the main window that opens after it and beside it where
// there is room.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>

#include "program_run.h"

namespace {

bool exposed(const QWidget* window) {
    return window != nullptr && window->windowHandle() != nullptr &&
           window->windowHandle()->isExposed();
}

QRect frameOf(const QWidget* window) {
    return window->geometry().marginsAdded(window->windowHandle()->frameMargins());
}

class WindowsOnScreen : public ProgramRun {
  protected:
    void SetUp() override {
        ProgramRun::SetUp();
        window_ = std::make_unique<TestedMainWindow>(cameraSource_);
        ASSERT_TRUE(window_->OnInitDialog());
        analysisVisibleAtInit_ = analysis()->isVisible();
        window_->show();
        ASSERT_TRUE(processEventsUntil(
            [this] { return exposed(mainWindow()) && exposed(analysis()); }, 5000))
            << "both windows on the screen";
    }

    bool analysisVisibleAtInit_ = true;
    const QRect available_ = QGuiApplication::primaryScreen()->availableGeometry();
};

TEST_F(WindowsOnScreen, AnalysisWindowComesUpJustAfterItsOwnerAsItsTransient) {
    EXPECT_FALSE(analysisVisibleAtInit_) << "not on the screen before its owner";
    EXPECT_TRUE(analysis()->isVisible());
    EXPECT_EQ(analysis()->windowHandle()->transientParent(), mainWindow()->windowHandle());
    EXPECT_EQ(analysis()->windowType(), Qt::Dialog) << "the type Qt names an owner for";
    EXPECT_EQ(mainWindow()->windowType(), Qt::Window) << "the main window has no owner";
}

TEST_F(WindowsOnScreen, BothFramesLieOnTheAvailableArea) {
    EXPECT_TRUE(available_.contains(frameOf(mainWindow())))
        << "main window in " << available_.width() << " x " << available_.height();
    EXPECT_TRUE(available_.contains(frameOf(analysis())))
        << "analysis window in " << available_.width() << " x " << available_.height();
}

TEST_F(WindowsOnScreen, MainWindowIsMovedNoFurtherThanTheScreenAsks) {
    const QPoint templatePlace(600, 49);
    const QRect frame = frameOf(mainWindow());
    const QPoint client = mainWindow()->geometry().topLeft();
    if (client.x() != templatePlace.x()) {
        EXPECT_EQ(frame.right(), available_.right()) << "against the right edge";
    }
    if (client.y() != templatePlace.y()) {
        EXPECT_EQ(frame.bottom(), available_.bottom()) << "against the bottom edge";
    }
    EXPECT_LE(client.x(), templatePlace.x());
    EXPECT_LE(client.y(), templatePlace.y());
}

TEST_F(WindowsOnScreen, AnalysisWindowStandsBesideTheMainWindowWhereThereIsRoom) {
    const QRect mainFrame = frameOf(mainWindow());
    const QRect analysisFrame = frameOf(analysis());
    if (available_.width() >= mainFrame.width() + analysisFrame.width()) {
        EXPECT_FALSE(analysisFrame.intersects(mainFrame));
    } else {
        EXPECT_EQ(analysisFrame.left(), available_.left())
            << "as far toward its place left of the main window as the screen allows";
    }
    EXPECT_EQ(analysisFrame.top(), std::max(available_.top(), mainFrame.top() - 29));
}

}  // namespace
