#pragma once

// Icons and the system metrics of their size. Free of Qt.

#include "platform/api/win_types.h"

HICON LoadIconW(HINSTANCE instance, const wchar_t* name);
// Draws the icon at its standard size.
BOOL DrawIcon(HDC context, int x, int y, HICON icon);
int GetSystemMetrics(int index);
