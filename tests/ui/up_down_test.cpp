// The analysis window's spin arrows repeat their step while held down, until
// a message box takes the press away.

#include <QCoreApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>

#include "program_run.h"
#include "ui/up_down_control.h"

namespace {

void sendMouse(QToolButton* arrow, QEvent::Type type) {
    const QPointF centre = QRectF(arrow->rect()).center();
    QMouseEvent event(type, centre, arrow->mapToGlobal(centre), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(arrow, &event);
}

class HeldArrow : public ProgramRun {};

TEST_F(HeldArrow, HoldingTheLowerArrowRepeatsItsStep) {
    run([&] {
        QToolButton* lower = analysis()->thresholdSpin()->lowerArrow();
        sendMouse(lower, QEvent::MouseButtonPress);
        const bool repeated =
            processEventsUntil([&] { return analysis()->m_threshold <= 47000; }, 5000);
        sendMouse(lower, QEvent::MouseButtonRelease);
        EXPECT_TRUE(repeated) << analysis()->m_threshold;
        EXPECT_EQ(analysis()->focusWidget(), static_cast<QWidget*>(analysis()->saveButton()))
            << "the arrows take no focus";
    });
}

// A step whose field is refused opens a box, which takes the press away from
// the arrow: one box, and no step after it, although the mouse button was
// never seen to come up.
TEST_F(HeldArrow, TheBoxOfARefusedFieldEndsTheRepeat) {
    run([&] {
        typeInto(analysis()->thresholdField(), "x");
        QToolButton* upper = analysis()->thresholdSpin()->upperArrow();
        sendMouse(upper, QEvent::MouseButtonPress);
        ASSERT_TRUE(processEventsUntil([&] { return !messageBoxes_->shown().empty(); }, 5000));
        const int afterTheBox = analysis()->m_threshold;
        const bool steppedAgain =
            processEventsUntil([&] { return analysis()->m_threshold != afterTheBox; }, 1500);
        EXPECT_FALSE(steppedAgain);
        EXPECT_EQ(messageBoxes_->shown().size(), 1u);
        EXPECT_FALSE(upper->isDown());
    });
}

}  // namespace
