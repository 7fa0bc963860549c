/*
 * Runs a one-shot action at a window's next exposure through a helper object that filters the
 * window's events; the helper is a child of the context, so it goes with it and the action is then
 * dropped.
 */
#include "platform/windows/next_exposure.h"

#include <QEvent>
#include <QObject>
#include <QWindow>

namespace platform {
namespace {

class ExposureAction : public QObject {
  public:
    ExposureAction(QWindow* window, QObject* context, std::function<void()> action)
        : QObject(context), window_(window), action_(std::move(action)) {
        window_->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        // An Expose event also comes when a window stops being exposed; only one that leaves it
        // exposed counts.
        if (watched == window_ && event->type() == QEvent::Expose && window_->isExposed()) {
            window_->removeEventFilter(this);
            // The filter is removed before the action runs, so the action runs only once.
            deleteLater();
            action_();
        }
        return false;
    }

  private:
    QWindow* window_;
    std::function<void()> action_;
};

}  // namespace

void atNextExposure(QWindow* window, QObject* context, std::function<void()> action) {
    new ExposureAction(window, context, std::move(action));
}

}  // namespace platform
