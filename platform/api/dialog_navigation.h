#pragma once

// The dialog keys and the tab order. Free of Qt.

#include "platform/api/win_types.h"

// Tab and Shift+Tab move the focus between the tab stops in template order,
// Enter clicks the focused push button or else sends IDOK, Esc sends
// IDCANCEL. True when the message was one of them and is done.
BOOL IsDialogMessageA(HWND dialog, MSG* message);
// The tab stop after (or before) the control, in template order and round
// the end; with no control, the first one. nullptr when there is none.
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
