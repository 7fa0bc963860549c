#pragma once

// Inside the platform layer only: how the dialog keys move the focus.

#include "platform/api/win_types.h"

namespace platform {

// Gives the control the focus the way Tab does: an edit field gets its whole
// text selected.
void focusControl(HWND control);

}  // namespace platform
