#pragma once

// Copying pictures between contexts and bitmaps. Free of Qt.

#include "platform/api/win_types.h"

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
