#include "platform/api/timer.h"

#include <QTimer>
#include <QWidget>

#include "platform/windows/last_error.h"
#include "platform/windows/timer.h"
#include "platform/windows/window_registry.h"

namespace {

// Belongs to its window and ends with it. Precise, so that a period of 40 ms
// stays 40 ms instead of drifting by the coarse timers' 5 percent. Qt hands
// out posted events before timer events, so a paint asked for in one tick
// comes before the next tick, even one that is late.
class WindowTimer : public QTimer {
  public:
    WindowTimer(QWidget* window, HWND handle, UINT_PTR id) : QTimer(window), id_(id) {
        setTimerType(Qt::PreciseTimer);
        connect(this, &QTimer::timeout, this,
                [handle, id] { platform::sendToWindow(handle, WM_TIMER, id, 0); });
    }
    UINT_PTR id() const { return id_; }

  private:
    UINT_PTR id_;
};

}  // namespace

QTimer* platform::timerOf(QWidget* window, UINT_PTR id) {
    for (QObject* child : window->children()) {
        auto* timer = dynamic_cast<WindowTimer*>(child);
        if (timer != nullptr && timer->id() == id) {
            return timer;
        }
    }
    return nullptr;
}

UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT milliseconds, void* callback) {
    QWidget* widget = platform::widgetOf(window);
    if (widget == nullptr || callback != nullptr) {
        platform::setLastError(widget == nullptr ? ERROR_INVALID_HANDLE : ERROR_INVALID_PARAMETER);
        return 0;
    }
    QTimer* timer = platform::timerOf(widget, id);
    if (timer == nullptr) {
        timer = new WindowTimer(widget, window, id);
    }
    timer->start(static_cast<int>(milliseconds));
    return id;
}
