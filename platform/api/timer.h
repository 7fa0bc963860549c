#pragma once

// Window timers. Free of Qt.

#include "platform/api/win_types.h"

// A timer message with the identifier about every `milliseconds`; a running
// timer of the same identifier is replaced. Timers always send WM_TIMER to
// the window: `callback` must be nullptr. A timer ends with its window.
UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT milliseconds, void* callback);
