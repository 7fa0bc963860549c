// The up-down control repeats its step while an arrow is held down.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QToolButton>

#include "platform/api/window.h"
#include "platform/framework/afx_message_box.h"
#include "platform/testing/message_box_recorder.h"
#include "platform/testing/testing.h"
#include "platform/windows/updown_control.h"
#include "platform/windows/window_registry.h"
#include "tests/platform/test_dialog.h"

namespace {

void sendMouse(QToolButton* arrow, QEvent::Type type) {
    const QPointF centre = QRectF(arrow->rect()).center();
    QMouseEvent event(type, centre, arrow->mapToGlobal(centre), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(arrow, &event);
}

TEST(UpDownTest, HoldingTheLowerArrowRepeatsItsStep) {
    TestDialog dialog;
    ASSERT_TRUE(dialog.Create(kTestDialog));
    auto* spin = dynamic_cast<platform::UpDownControl*>(
        platform::widgetOf(GetDlgItem(dialog.m_hWnd, kMappedSpin)));
    ASSERT_NE(spin, nullptr);

    sendMouse(spin->lowerArrow(), QEvent::MouseButtonPress);
    const bool repeated =
        platform::testing::processEventsUntil([&] { return dialog.steps.size() >= 3; }, 5000);
    sendMouse(spin->lowerArrow(), QEvent::MouseButtonRelease);

    EXPECT_TRUE(repeated);
    for (const Step& step : dialog.steps) {
        EXPECT_EQ(step.delta, +1);
    }
    EXPECT_EQ(platform::testing::focusedControlId(dialog.m_hWnd), kMappedButton)
        << "the arrows take no focus";
}

// A step that opens a modal box, as a refused field does, takes the press
// away from the arrow: one box, and no step after it, although the mouse
// button was never seen to come up.
TEST(UpDownTest, AModalBoxEndsTheHeldArrowsRepeat) {
    platform::testing::MessageBoxRecorder messages;
    TestDialog dialog;
    ASSERT_TRUE(dialog.Create(kTestDialog));
    auto* spin = dynamic_cast<platform::UpDownControl*>(
        platform::widgetOf(GetDlgItem(dialog.m_hWnd, kMappedSpin)));
    ASSERT_NE(spin, nullptr);
    dialog.duringStep = [] { AfxMessageBox("Geben Sie eine ganze Zahl ein."); };

    sendMouse(spin->upperArrow(), QEvent::MouseButtonPress);
    ASSERT_TRUE(platform::testing::processEventsUntil([&] { return !dialog.steps.empty(); }, 5000));
    const bool steppedAgain =
        platform::testing::processEventsUntil([&] { return dialog.steps.size() > 1; }, 1500);

    EXPECT_FALSE(steppedAgain);
    EXPECT_EQ(messages.shown().size(), 1u);
    EXPECT_FALSE(spin->upperArrow()->isDown());
}

}  // namespace
