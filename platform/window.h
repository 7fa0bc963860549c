#pragma once

// Window management, timers, icons and messages. Free of Qt.

#include "platform/win_types.h"

BOOL IsWindow(HWND window);
BOOL IsIconic(HWND window);
BOOL ShowWindow(HWND window, int command);
BOOL GetClientRect(HWND window, LPRECT rect);
// Asks for one paint of the rectangle (the whole client area for nullptr);
// requests before that paint make one paint.
BOOL InvalidateRect(HWND window, LPCRECT rect, BOOL erase);
UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT milliseconds, void* callback);
BOOL KillTimer(HWND window, UINT_PTR id);
// Handled before the call returns.
LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
int GetSystemMetrics(int index);
HICON LoadIconW(HINSTANCE instance, const wchar_t* name);
DWORD GetLastError();
