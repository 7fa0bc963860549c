// Start-up with and without a camera, and the main window's own handling.

#include <algorithm>

#include "analysis/frame_store.h"
#include "analysis/snapshot.h"
#include "platform/api/message_box.h"
#include "platform/api/window.h"
#include "platform/testing/message_box_recorder.h"
#include "platform/testing/testing.h"
#include "program_run.h"
#include "resources/resource.h"
#include "ui/brelk_dlg.h"
#include "ui/win2_dlg.h"

namespace {

bool allZero(const std::uint8_t* begin, const std::uint8_t* end) {
    return std::all_of(begin, end, [](std::uint8_t byte) { return byte == 0; });
}

class StartUp : public ProgramRun {};

TEST_F(StartUp, WithoutACameraSaysSoAndStaysIdleUntilClosed) {
    bool analysisWindowOpened = true;
    bool tickTimerRuns = true;
    const BOOL result = runWithoutCamera([&] {
        analysisWindowOpened = platform::testing::findDialog(IDD_WIN2_DIALOG) != nullptr;
        tickTimerRuns = platform::testing::hasTimer(platform::testing::findDialog(IDD_BRELK_DIALOG),
                                                    kTickTimer);
    });

    EXPECT_EQ(result, FALSE);
    ASSERT_EQ(messageBoxes_->shown().size(), 1u);
    const platform::testing::ShownMessageBox& message = messageBoxes_->shown().front();
    EXPECT_EQ(message.text, "Webcam not found ");
    EXPECT_EQ(message.caption, "ui_tests");
    EXPECT_EQ(message.type & 0xF0, MB_ICONEXCLAMATION);
    EXPECT_FALSE(message.mainWindowEnabled);
    EXPECT_FALSE(analysisWindowOpened);
    EXPECT_FALSE(tickTimerRuns);
    EXPECT_TRUE(allZero(rawImage, rawImage + kFrameBytes)) << "a tick read the screen back";
    EXPECT_EQ(saveFolder[0], '\0');
    EXPECT_TRUE(snapshotFiles().empty());
    EXPECT_EQ(platform::testing::findDialog(IDD_BRELK_DIALOG), nullptr);
}

TEST_F(StartUp, OpensTheAnalysisWindowWithItsDefaults) {
    run([&] {
        EXPECT_TRUE(tickTimerRan_);
        EXPECT_TRUE(platform::testing::isVisible(analysisWindowHandle()));
        EXPECT_EQ(fieldText(IDC_THRESHOLD), "50000");
        EXPECT_EQ(fieldText(IDC_FILTER), "4");
        EXPECT_EQ(platform::testing::focusedControlId(analysisWindowHandle()), IDC_SAVE_BUTTON);
        EXPECT_STREQ(analysisWindow.GetRuntimeClass()->m_lpszClassName, "CWin2Dlg");
        EXPECT_STRNE(saveFolder, "");
    });
    EXPECT_TRUE(messageBoxes_->shown().empty());
}

TEST_F(StartUp, EscAndEnterDoNotCloseTheMainWindow) {
    run([&] {
        platform::testing::pressKey(mainWindow(), VK_ESCAPE);
        platform::testing::pressKey(mainWindow(), VK_RETURN);
        EXPECT_TRUE(platform::testing::isVisible(mainWindow()));
        EXPECT_TRUE(platform::testing::isVisible(analysisWindowHandle()));
        EXPECT_EQ(saveRequested, 0);
    });
}

TEST_F(StartUp, OnlyTimerOneTicks) {
    run([&] {
        requestSave();
        SendMessageA(mainWindow(), WM_TIMER, 2, 0);
        platform::testing::flushPaints();
        EXPECT_EQ(saveRequested, 1);
        EXPECT_TRUE(allZero(rawImage, rawImage + kFrameBytes));
        EXPECT_EQ(imageNumber, 1);
        tick();
        EXPECT_EQ(imageNumber, 2);
        EXPECT_FALSE(allZero(rawImage, rawImage + kFrameBytes));
    });
    EXPECT_EQ(snapshotFiles(), (std::vector<std::string>{"xx1.jpg"}));
}

TEST_F(StartUp, ClosingTheMainWindowEndsTheRunAndTakesTheAnalysisWindowAlong) {
    const BOOL result = run([] {});
    EXPECT_EQ(result, FALSE);
    EXPECT_FALSE(IsWindow(analysisWindow.GetSafeHwnd()));
    EXPECT_EQ(platform::testing::findDialog(IDD_BRELK_DIALOG), nullptr);
}

TEST_F(StartUp, F1AsksForHelpThatIsNotThere) {
    run([&] {
        platform::testing::pressKey(analysisWindowHandle(), VK_F1);
        platform::testing::pressKey(mainWindow(), VK_F1);
    });
    ASSERT_EQ(messageBoxes_->shown().size(), 2u);
    for (const auto& message : messageBoxes_->shown()) {
        EXPECT_EQ(message.text, "Die Hilfe konnte nicht aufgerufen werden.");
    }
}

}  // namespace
