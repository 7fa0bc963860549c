// Messages and notifications reach the handlers of the message table, and
// everything else default processing.

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/api/timer.h"
#include "platform/api/window.h"
#include "platform/testing/message_box_recorder.h"
#include "platform/testing/testing.h"
#include "tests/platform/test_dialog.h"

namespace {

using platform::testing::clickUpDownArrow;

class MessageMapTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(dialog.Create(kTestDialog)); }

    platform::testing::MessageBoxRecorder messages;
    TestDialog dialog;
};

TEST_F(MessageMapTest, WindowMessagesReachTheirHandlers) {
    SendMessageA(dialog.m_hWnd, WM_TIMER, 7, 0);
    SendMessageA(dialog.m_hWnd, WM_KEYDOWN, 'A', 1);
    const LRESULT icon = SendMessageA(dialog.m_hWnd, WM_QUERYDRAGICON, 0, 0);
    dialog.InvalidateRect(nullptr, FALSE);
    platform::testing::flushPaints();

    EXPECT_EQ(dialog.timers, std::vector<UINT_PTR>{7});
    EXPECT_EQ(dialog.keys, std::vector<UINT>{'A'});
    EXPECT_EQ(icon, reinterpret_cast<LRESULT>(TestDialog::dragIcon()));
    EXPECT_EQ(dialog.paints, 1);
}

TEST_F(MessageMapTest, ClicksReachTheHandlerOfTheirButtonOnly) {
    SendMessageA(GetDlgItem(dialog.m_hWnd, kMappedButton), BM_CLICK, 0, 0);
    SendMessageA(GetDlgItem(dialog.m_hWnd, kOtherButton), BM_CLICK, 0, 0);

    EXPECT_EQ(dialog.clicks, 1);
    EXPECT_TRUE(platform::testing::isVisible(dialog.m_hWnd));
}

TEST_F(MessageMapTest, SpinStepsReachTheHandlerOfTheirControlOnly) {
    clickUpDownArrow(dialog.m_hWnd, kMappedSpin, /*upper=*/true);
    clickUpDownArrow(dialog.m_hWnd, kMappedSpin, /*upper=*/false);
    clickUpDownArrow(dialog.m_hWnd, kOtherSpin, /*upper=*/true);

    ASSERT_EQ(dialog.steps.size(), 2u);
    EXPECT_EQ(dialog.steps[0].id, static_cast<UINT_PTR>(kMappedSpin));
    EXPECT_EQ(dialog.steps[0].delta, -1);
    EXPECT_EQ(dialog.steps[1].delta, +1);
}

TEST_F(MessageMapTest, TimersSendTheirIdentifiersUntilKilled) {
    const auto ticksOf = [&](UINT_PTR id) {
        return std::count(dialog.timers.begin(), dialog.timers.end(), id);
    };
    ASSERT_EQ(dialog.SetTimer(3, 5, nullptr), 3u);
    ASSERT_TRUE(platform::testing::processEventsUntil([&] { return ticksOf(3) >= 2; }, 5000));
    ASSERT_TRUE(platform::testing::stopTimer(dialog.m_hWnd, 3));
    const auto ticksWhenKilled = ticksOf(3);

    // A slower timer's ticks give the killed one time to show up, if it ran on.
    dialog.SetTimer(4, 20, nullptr);
    ASSERT_TRUE(platform::testing::processEventsUntil([&] { return ticksOf(4) >= 3; }, 5000));

    EXPECT_EQ(ticksOf(3), ticksWhenKilled);
    EXPECT_FALSE(platform::testing::stopTimer(dialog.m_hWnd, 3));
}

TEST_F(MessageMapTest, APaintAskedForByATimerComesBeforeTheNextTimerMessage) {
    platform::testing::flushPaints();
    dialog.order.clear();
    dialog.paintAfterTimer = true;
    // Faster than the event loop comes round, so timer messages queue up.
    dialog.SetTimer(5, 1, nullptr);
    ASSERT_TRUE(
        platform::testing::processEventsUntil([&] { return dialog.timers.size() >= 50; }, 5000));
    platform::testing::stopTimer(dialog.m_hWnd, 5);

    EXPECT_EQ(dialog.order.find("TT"), std::string::npos) << dialog.order;
}

TEST_F(MessageMapTest, UnmappedMessagesGetDefaultProcessing) {
    // The window's close message is not in the table: the dialog's default
    // turns it into Cancel, which hides a modeless window.
    SendMessageA(dialog.m_hWnd, WM_CLOSE, 0, 0);

    EXPECT_FALSE(platform::testing::isVisible(dialog.m_hWnd));
    EXPECT_TRUE(IsWindow(dialog.m_hWnd));
}

TEST_F(MessageMapTest, RunTimeClassNamesTheClassAndItsBases) {
    const CRuntimeClass* runtimeClass = dialog.GetRuntimeClass();
    EXPECT_STREQ(runtimeClass->m_lpszClassName, "TestDialog");
    ASSERT_EQ(runtimeClass->m_pBaseClass, RUNTIME_CLASS(CDialog));
    EXPECT_STREQ(CDialog(kTestDialog).GetRuntimeClass()->m_lpszClassName, "CDialog");
}

}  // namespace
