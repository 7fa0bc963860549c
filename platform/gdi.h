#pragma once

// Device contexts, bitmaps and drawing. Free of Qt.

#include "platform/win_types.h"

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

BOOL BitBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX,
            int sourceY, DWORD rasterOperation);

// Reads `lines` scan lines of the bitmap from `startLine` into `bits` in the
// 32-bit bottom-up layout `info` describes; 0 on failure.
int GetDIBits(HDC context, HBITMAP bitmap, UINT startLine, UINT lines, void* bits, BITMAPINFO* info,
              UINT usage);

// Shows a bottom-up picture with its top row at y.
int SetDIBitsToDevice(HDC context, int x, int y, DWORD width, DWORD height, int sourceX,
                      int sourceY, UINT startLine, UINT lines, const void* bits,
                      const BITMAPINFO* info, UINT usage);

// Text with its upper-left corner at (x, y), on an opaque box.
BOOL TextOutA(HDC context, int x, int y, LPCSTR text, int length);
COLORREF SetTextColor(HDC context, COLORREF colour);

// Draws the icon at its standard size.
BOOL DrawIcon(HDC context, int x, int y, HICON icon);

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
