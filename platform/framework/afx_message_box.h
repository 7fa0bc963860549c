#pragma once

// The application's message box: the text with its buttons and icon, the
// executable's file name without extension as caption, owned by the main
// window's most recently active window, with the main window disabled while
// it shows. Without an icon in the type it shows the exclamation mark. Free
// of Qt.

#include "platform/api/message_box.h"

// The button pressed: IDOK or IDCANCEL.
int AfxMessageBox(LPCSTR text, UINT type = MB_OK, UINT helpId = 0);
