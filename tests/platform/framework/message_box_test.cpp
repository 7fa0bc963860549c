// The application message box: OK and the exclamation mark, the program's
// name as caption, owned by the main window's last active window, with the
// main window disabled while it shows.

#include "platform/api/message_box.h"

#include <gtest/gtest.h>

#include <QWidget>

#include "platform/api/window.h"
#include "platform/framework/afx_message_box.h"
#include "platform/framework/app.h"
#include "platform/testing/message_box_recorder.h"
#include "platform/testing/testing.h"
#include "platform/windows/window_registry.h"
#include "tests/platform/test_dialog.h"

namespace {

class MessageBoxTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(mainWindow.Create(kBareDialog));
        AfxGetApp()->m_pMainWnd = &mainWindow;
    }
    void TearDown() override { AfxGetApp()->m_pMainWnd = nullptr; }

    platform::testing::MessageBoxRecorder messages;
    TestDialog mainWindow{kBareDialog};
};

TEST_F(MessageBoxTest, ShowsOkAndTheExclamationMarkUnderTheProgramsName) {
    EXPECT_EQ(AfxMessageBox("Webcam not found "), IDOK);

    ASSERT_EQ(messages.shown().size(), 1u);
    const auto& shown = messages.shown()[0];
    EXPECT_EQ(shown.text, "Webcam not found ");
    EXPECT_EQ(shown.caption, "platform_tests");
    EXPECT_EQ(shown.type, MB_OK | MB_ICONEXCLAMATION);
}

TEST_F(MessageBoxTest, DisablesTheMainWindowWhileItShows) {
    AfxMessageBox("text");

    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_FALSE(messages.shown()[0].mainWindowEnabled);
    EXPECT_TRUE(IsWindowEnabled(mainWindow.m_hWnd));
}

TEST_F(MessageBoxTest, BelongsToTheMainWindowsMostRecentlyActiveWindow) {
    TestDialog owned;
    ASSERT_TRUE(owned.Create(kBareDialog, &mainWindow));
    TestDialog stranger;
    ASSERT_TRUE(stranger.Create(kBareDialog));
    const auto activate = [](const CWnd& window) {
        QWidget* widget = platform::widgetOf(window.m_hWnd);
        widget->activateWindow();
        return platform::testing::processEventsUntil([widget] { return widget->isActiveWindow(); },
                                                     5000);
    };

    ASSERT_TRUE(activate(mainWindow));
    AfxMessageBox("main");
    ASSERT_TRUE(activate(owned));
    AfxMessageBox("owned");
    ASSERT_TRUE(activate(stranger));
    AfxMessageBox("stranger");

    ASSERT_EQ(messages.shown().size(), 3u);
    EXPECT_EQ(messages.shown()[0].owner, mainWindow.m_hWnd);
    EXPECT_EQ(messages.shown()[1].owner, owned.m_hWnd);
    EXPECT_EQ(messages.shown()[2].owner, mainWindow.m_hWnd) << "not a window of the main window";
}

}  // namespace
