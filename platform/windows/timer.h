#pragma once

// Inside the platform layer only: the timers SetTimer keeps on each window.

#include "platform/api/win_types.h"

class QTimer;
class QWidget;

namespace platform {

// The timer of the identifier that SetTimer made on the window; nullptr if
// there is none.
QTimer* timerOf(QWidget* window, UINT_PTR id);

}  // namespace platform
