#pragma once

// The up-down control, two arrow buttons stacked. Each step reports a delta of
// -1 for the upper arrow and +1 for the lower one, as the control does in its
// default range, where the upper end is the smaller number. Holding an arrow
// repeats the step. It takes no focus and keeps no position of its own: the
// program never reads one. A modal window that opens, as the box of a refused
// field does from inside a step, takes the press away: the arrow comes up and
// stops repeating, since the release of the mouse button goes to that window.

#include <QWidget>
#include <functional>

class QToolButton;

class UpDownControl : public QWidget {
  public:
    using StepHandler = std::function<void(int delta)>;

    explicit UpDownControl(QWidget* parent);
    void setStepHandler(StepHandler onStep) { onStep_ = std::move(onStep); }

    QToolButton* upperArrow() const { return upperArrow_; }
    QToolButton* lowerArrow() const { return lowerArrow_; }

  protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    QToolButton* makeArrow(Qt::ArrowType direction, int delta);

    StepHandler onStep_;
    QToolButton* upperArrow_;
    QToolButton* lowerArrow_;
};
