/*
 * Builds a one-colour bottom-up 32-bit picture with a matching header and copies all of it to a
 * context's upper-left corner.
 */
#include "picture.h"

#include "platform/api/gdi_bitmaps.h"

Picture::Picture(int pictureWidth, int pictureHeight, std::uint32_t colour)
    : width(pictureWidth),
      height(pictureHeight),
      pixels(static_cast<std::size_t>(pictureWidth) * pictureHeight, colour),
      info{} {
    info.bmiHeader = BITMAPINFOHEADER{40, width, height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
}

void Picture::show(HDC context) const {
    SetDIBitsToDevice(context, 0, 0, static_cast<DWORD>(width), static_cast<DWORD>(height), 0, 0, 0,
                      static_cast<UINT>(height), pixels.data(), &info, DIB_RGB_COLORS);
}
