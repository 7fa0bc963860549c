#pragma once

// The message box: a text with its buttons and icon under a caption, owned
// by a window, modal until a button is pressed. Free of Qt.

#include "platform/api/win_types.h"

constexpr UINT MB_OK = 0x00;
constexpr UINT MB_OKCANCEL = 0x01;
constexpr UINT MB_ICONSTOP = 0x10;
constexpr UINT MB_ICONQUESTION = 0x20;
constexpr UINT MB_ICONEXCLAMATION = 0x30;
constexpr UINT MB_ICONINFORMATION = 0x40;

// The button pressed: IDOK or IDCANCEL.
int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
