#include "ui/up_down_control.h"

#include <QEvent>
#include <QToolButton>

namespace {

constexpr int kUpperDelta = -1;
constexpr int kLowerDelta = +1;
// Half a second before an arrow held down starts repeating, then ten steps a
// second.
constexpr int kRepeatDelayMs = 500;
constexpr int kRepeatIntervalMs = 100;

}  // namespace

UpDownControl::UpDownControl(QWidget* parent)
    : QWidget(parent),
      upperArrow_(makeArrow(Qt::UpArrow, kUpperDelta)),
      lowerArrow_(makeArrow(Qt::DownArrow, kLowerDelta)) {
    setFocusPolicy(Qt::NoFocus);
}

bool UpDownControl::event(QEvent* event) {
    // Qt hands the blocking of a window on to each of its controls.
    if (event->type() == QEvent::WindowBlocked) {
        upperArrow_->setDown(false);
        lowerArrow_->setDown(false);
    }
    return QWidget::event(event);
}

void UpDownControl::resizeEvent(QResizeEvent*) {
    const int upperHeight = height() / 2;
    upperArrow_->setGeometry(0, 0, width(), upperHeight);
    lowerArrow_->setGeometry(0, upperHeight, width(), height() - upperHeight);
}

QToolButton* UpDownControl::makeArrow(Qt::ArrowType direction, int delta) {
    auto* arrow = new QToolButton(this);
    arrow->setArrowType(direction);
    arrow->setFocusPolicy(Qt::NoFocus);
    arrow->setAutoRepeat(true);
    arrow->setAutoRepeatDelay(kRepeatDelayMs);
    arrow->setAutoRepeatInterval(kRepeatIntervalMs);
    connect(arrow, &QToolButton::clicked, this, [this, delta] {
        if (onStep_) {
            onStep_(delta);
        }
    });
    return arrow;
}
