#pragma once

// Bottom-up 32-bit pictures for the drawing tests, and their description.

#include <cstdint>
#include <vector>

#include "platform/api/win_types.h"

struct Picture {
    int width;
    int height;
    // Bottom-up: the first row in memory is the bottom row of the picture.
    std::vector<std::uint32_t> pixels;
    BITMAPINFO info;

    Picture(int pictureWidth, int pictureHeight, std::uint32_t colour = 0);

    // Picture row 0 is the top row.
    std::uint32_t& at(int x, int row) {
        return pixels[static_cast<std::size_t>(height - 1 - row) * width + x];
    }
    void show(HDC context) const;
};

// The colour bytes of a pixel, without its unused fourth byte.
inline std::uint32_t colourOf(std::uint32_t pixel) {
    return pixel & 0x00FFFFFF;
}
