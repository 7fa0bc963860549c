#pragma once

// Inside the platform layer only: Qt's key codes and the virtual key codes
// of the window messages, both ways.

#include <Qt>

#include "platform/api/win_types.h"

namespace platform {

// 0 for a key without a virtual key code.
UINT virtualKeyOf(int qtKey);
// Qt::Key_unknown for a code without a Qt key.
int qtKeyOf(UINT virtualKey);

}  // namespace platform
