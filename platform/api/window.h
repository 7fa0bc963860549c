#pragma once

// Windows: existence, state, place, paint requests, messages, focus and the
// controls of a dialog by identifier. Free of Qt.

#include "platform/api/win_types.h"

BOOL IsWindow(HWND window);
BOOL IsIconic(HWND window);
BOOL ShowWindow(HWND window, int command);
BOOL DestroyWindow(HWND window);
BOOL GetClientRect(HWND window, LPRECT rect);
// Asks for one paint of the rectangle (the whole client area for nullptr);
// requests before that paint make one paint.
BOOL InvalidateRect(HWND window, LPCRECT rect, BOOL erase);
// Handled before the call returns.
LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL EnableWindow(HWND window, BOOL enable);
BOOL IsWindowEnabled(HWND window);
HWND SetFocus(HWND window);
// The window itself or, if one of the windows it owns was active after it,
// that one.
HWND GetLastActivePopup(HWND window);
HWND GetDlgItem(HWND dialog, int id);
