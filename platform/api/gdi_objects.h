#pragma once

// Device contexts, bitmaps and selecting one into the other. Free of Qt.

#include "platform/api/win_types.h"

// A context on the window's client area showing what the screen shows there,
// child windows included.
HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC context);

// A bitmap of width x height screen pixels.
HBITMAP CreateCompatibleBitmap(HDC context, int width, int height);
// A memory context that draws into the bitmap selected into it.
HDC CreateCompatibleDC(HDC context);
HGDIOBJ SelectObject(HDC context, HGDIOBJ object);
BOOL DeleteDC(HDC context);
BOOL DeleteObject(HGDIOBJ object);

inline HGDIOBJ SelectObject(HDC context, HBITMAP bitmap) {
    return SelectObject(context, reinterpret_cast<HGDIOBJ>(bitmap));
}
inline BOOL DeleteObject(HBITMAP bitmap) {
    return DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap));
}
