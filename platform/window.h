#pragma once

// Window management, timers, icons and messages. Free of Qt.

#include "platform/win_types.h"

BOOL IsWindow(HWND window);
BOOL IsIconic(HWND window);
BOOL IsWindowVisible(HWND window);
BOOL ShowWindow(HWND window, int command);
BOOL DestroyWindow(HWND window);
BOOL GetClientRect(HWND window, LPRECT rect);
// Asks for one paint of the rectangle (the whole client area for nullptr);
// requests before that paint make one paint.
BOOL InvalidateRect(HWND window, LPCRECT rect, BOOL erase);
// A timer message with the identifier about every `milliseconds`; a running
// timer of the same identifier is replaced. Timers always send WM_TIMER to
// the window: `callback` must be nullptr.
UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT milliseconds, void* callback);
BOOL KillTimer(HWND window, UINT_PTR id);
// Handled before the call returns.
LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Default processing: WM_PAINT marks the window painted, WM_SETICON sets the
// window's big or small icon and answers the one before, WM_ICONERASEBKGND
// fills the context in wParam with the window's background, WM_KEYDOWN of F1
// without Shift, Ctrl or Alt sends WM_HELP, and WM_CLOSE destroys the window.
LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The same for dialogs, except that WM_CLOSE sends IDCANCEL.
LRESULT DefDlgProcA(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
int GetSystemMetrics(int index);
HICON LoadIconW(HINSTANCE instance, const wchar_t* name);
DWORD GetLastError();

// Input: keyboard focus, enabled state and the modifier keys. GetKeyState is
// negative while the key is held.
BOOL EnableWindow(HWND window, BOOL enable);
BOOL IsWindowEnabled(HWND window);
HWND SetFocus(HWND window);
SHORT GetKeyState(int virtualKey);

// Dialog controls by their identifiers and the texts of windows and controls,
// in 8-bit characters.
HWND GetDlgItem(HWND dialog, int id);
int GetDlgCtrlID(HWND control);
int GetWindowTextA(HWND window, LPSTR text, int capacity);
BOOL SetWindowTextA(HWND window, LPCSTR text);
UINT GetDlgItemTextA(HWND dialog, int id, LPSTR text, int capacity);
BOOL SetDlgItemTextA(HWND dialog, int id, LPCSTR text);

// The dialog keys: Tab and Shift+Tab move the focus between the tab stops in
// template order, Enter clicks the focused push button or else sends IDOK,
// Esc sends IDCANCEL. True when the message was one of them and is done.
BOOL IsDialogMessageA(HWND dialog, MSG* message);
// The tab stop after (or before) the control, in template order and round
// the end; with no control, the first one. nullptr when there is none.
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
