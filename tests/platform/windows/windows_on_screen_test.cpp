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

#include "platform/api/window.h"
#include "platform/framework/dialog.h"
#include "platform/testing/testing.h"
#include "platform/windows/window_registry.h"
#include "resources/resource.h"

namespace {

constexpr int kExposureTimeoutMs = 5000;

// Opens the analysis window while it initialises, before it is shown
// itself, as the program's main window does.
class MainWindow : public CDialog {
  public:
    MainWindow() : CDialog(IDD_BRELK_DIALOG) {}

    CDialog analysis{IDD_WIN2_DIALOG};
    bool analysisVisibleAtInit = true;

  protected:
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        analysis.Create(IDD_WIN2_DIALOG, this);
        analysis.ShowWindow(SW_SHOW);
        analysisVisibleAtInit = platform::testing::isVisible(analysis.m_hWnd);
        return TRUE;
    }
};

QWidget* windowOf(const CWnd& window) {
    return platform::widgetOf(window.m_hWnd);
}

bool exposed(const CWnd& window) {
    const QWidget* widget = windowOf(window);
    return widget != nullptr && widget->windowHandle() != nullptr &&
           widget->windowHandle()->isExposed();
}

QRect frameOf(const CWnd& window) {
    const QWidget* widget = windowOf(window);
    return widget->geometry().marginsAdded(widget->windowHandle()->frameMargins());
}

class WindowsOnScreen : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(main_.Create(IDD_BRELK_DIALOG));
        ASSERT_TRUE(platform::testing::processEventsUntil(
            [this] { return exposed(main_) && exposed(main_.analysis); }, kExposureTimeoutMs))
            << "both windows on the screen";
    }

    MainWindow main_;
    const QRect available_ = QGuiApplication::primaryScreen()->availableGeometry();
};

TEST_F(WindowsOnScreen, AnalysisWindowComesUpJustAfterItsOwnerAsItsTransient) {
    EXPECT_FALSE(main_.analysisVisibleAtInit) << "not on the screen before its owner";
    EXPECT_TRUE(platform::testing::isVisible(main_.analysis.m_hWnd));
    const QWidget* analysis = windowOf(main_.analysis);
    EXPECT_EQ(analysis->windowHandle()->transientParent(), windowOf(main_)->windowHandle());
    EXPECT_EQ(analysis->windowType(), Qt::Dialog) << "the type Qt names an owner for";
    EXPECT_EQ(windowOf(main_)->windowType(), Qt::Window) << "the main window has no owner";
}

TEST_F(WindowsOnScreen, BothFramesLieOnTheAvailableArea) {
    EXPECT_TRUE(available_.contains(frameOf(main_)))
        << "main window in " << available_.width() << " x " << available_.height();
    EXPECT_TRUE(available_.contains(frameOf(main_.analysis)))
        << "analysis window in " << available_.width() << " x " << available_.height();
}

TEST_F(WindowsOnScreen, MainWindowIsMovedNoFurtherThanTheScreenAsks) {
    const QPoint templatePlace(600, 49);
    const QRect frame = frameOf(main_);
    const QPoint client = windowOf(main_)->geometry().topLeft();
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
    const QRect mainFrame = frameOf(main_);
    const QRect analysisFrame = frameOf(main_.analysis);
    if (available_.width() >= mainFrame.width() + analysisFrame.width()) {
        EXPECT_FALSE(analysisFrame.intersects(mainFrame));
    } else {
        EXPECT_EQ(analysisFrame.left(), available_.left())
            << "as far toward its place left of the main window as the screen allows";
    }
    EXPECT_EQ(analysisFrame.top(), std::max(available_.top(), mainFrame.top() - 29));
}

}  // namespace
