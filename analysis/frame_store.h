#pragma once

#include <cstddef>
#include <cstdint>

#include "bitmap_info/bitmap_info.h"

// The one frame geometry of the program. Pictures are 32-bit pixels in the
// byte order blue, green, red, unused, stored bottom-up: memory row 0 is the
// bottom row of the picture.
constexpr int kFrameWidth = 600;
constexpr int kFrameHeight = 480;
constexpr int kBytesPerPixel = 4;
constexpr int kRowBytes = kFrameWidth * kBytesPerPixel;
constexpr int kFramePixels = kFrameWidth * kFrameHeight;
constexpr int kFrameBytes = kRowBytes * kFrameHeight;
constexpr int kAccumulatorWords = 4;

enum PixelByte { kBlue = 0, kGreen = 1, kRed = 2, kUnused = 3 };

// Byte offset of the pixel in picture row `row` (0 = top) and column `column`.
constexpr std::size_t pixelOffset(int row, int column) {
    return static_cast<std::size_t>(kFrameHeight - 1 - row) * kRowBytes +
           static_cast<std::size_t>(column) * kBytesPerPixel;
}

alignas(64) extern std::uint8_t rawImage[kFrameBytes];
alignas(64) extern std::uint8_t greyImage[kFrameBytes];
alignas(64) extern std::uint8_t backgroundImage[kFrameBytes];
// Running-average state, four words per pixel in pixel order; words 0 to 2
// hold the same 8.8 fixed-point value, word 3 is never touched.
alignas(64) extern std::uint32_t accumulators[kFramePixels * kAccumulatorWords];

// Handed to every screen read-back, which may write into it.
extern BitmapInfo readBackInfo;
// A copy taken before the first read-back; describes backgroundImage for drawing.
extern BitmapInfo displayInfo;

void initBitmapInfo();
