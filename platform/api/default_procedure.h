#pragma once

// Default processing of window messages. Free of Qt.

#include "platform/api/win_types.h"

// WM_PAINT marks the window painted, WM_SETICON sets the window's big or
// small icon and answers the one before, WM_ICONERASEBKGND fills the context
// in wParam with the window's background, WM_KEYDOWN of F1 without Shift,
// Ctrl or Alt sends WM_HELP, and WM_CLOSE destroys the window.
LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The same for dialogs, except that WM_CLOSE sends IDCANCEL.
LRESULT DefDlgProcA(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
