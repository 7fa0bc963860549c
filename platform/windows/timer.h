#pragma once

// Inside the platform layer only: the timers SetTimer keeps on each window.

#include "platform/api/win_types.h"

namespace platform {

// Whether a timer of the identifier runs on the window.
bool timerRuns(HWND window, UINT_PTR id);

}  // namespace platform
