#pragma once

// The texts of windows and dialog controls, in 8-bit characters. Free of Qt.

#include "platform/api/win_types.h"

int GetWindowTextA(HWND window, LPSTR text, int capacity);
BOOL SetWindowTextA(HWND window, LPCSTR text);
