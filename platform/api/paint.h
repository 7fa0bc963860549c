#pragma once

// Painting a window. Free of Qt.

#include "platform/api/win_types.h"

struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
};
// A context on the part of the client area that waits for its paint, in the
// initial state: the default font, black text on an opaque white box,
// positioned by the upper-left corner. What the window showed stays unless
// the request asked for erasing.
HDC BeginPaint(HWND window, PAINTSTRUCT* paint);
BOOL EndPaint(HWND window, const PAINTSTRUCT* paint);
