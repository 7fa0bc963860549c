#pragma once

// Text drawing. Free of Qt.

#include "platform/api/win_types.h"

// Text with its upper-left corner at (x, y), on an opaque box.
BOOL TextOutA(HDC context, int x, int y, LPCSTR text, int length);
COLORREF SetTextColor(HDC context, COLORREF colour);
