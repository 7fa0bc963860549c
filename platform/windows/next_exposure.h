#pragma once

// Inside the platform layer only: something to do once a window is on the
// screen. By its first exposure the window manager has taken the window on
// and put its frame around it.

#include <functional>

class QObject;
class QWindow;

namespace platform {

// Runs `action` once, at the window's next exposure, unless `context` has
// gone by then.
void atNextExposure(QWindow* window, QObject* context, std::function<void()> action);

}  // namespace platform
