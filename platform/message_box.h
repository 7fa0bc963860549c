#pragma once

// The application's message box: the text with its buttons and icon, the
// executable's file name without extension as caption, owned by the main
// window's most recently active window, with the main window disabled while
// it shows. Without an icon in the type it shows the exclamation mark. Free
// of Qt.

#include "platform/win_types.h"

constexpr UINT MB_OK = 0x00;
constexpr UINT MB_OKCANCEL = 0x01;
constexpr UINT MB_ICONSTOP = 0x10;
constexpr UINT MB_ICONQUESTION = 0x20;
constexpr UINT MB_ICONEXCLAMATION = 0x30;
constexpr UINT MB_ICONINFORMATION = 0x40;

// The button pressed: IDOK or IDCANCEL.
int AfxMessageBox(LPCSTR text, UINT type = MB_OK, UINT helpId = 0);
