#pragma once

// The state of the modifier keys. Free of Qt.

#include "platform/api/win_types.h"

// Negative while the key is held with the key whose messages are running.
SHORT GetKeyState(int virtualKey);
