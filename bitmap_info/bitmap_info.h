/*
 * Declares the bitmap header, colour entry and record with fixed-width fields, and checks at
 * compile time that their sizes and offsets match the published layout.
 */
#pragma once

#include <cstddef>
#include <cstdint>

// The uncompressed-bitmap description that the bitmap calls of the window
// system take, laid out byte for byte as that system publishes it.
struct BitmapInfoHeader {
    std::uint32_t biSize;
    std::int32_t biWidth;
    std::int32_t biHeight;
    std::uint16_t biPlanes;
    std::uint16_t biBitCount;
    std::uint32_t biCompression;
    std::uint32_t biSizeImage;
    std::int32_t biXPelsPerMeter;
    std::int32_t biYPelsPerMeter;
    std::uint32_t biClrUsed;
    std::uint32_t biClrImportant;
};

// Blue comes first, in the byte order in which the window system stores colours.
struct RgbQuad {
    std::uint8_t rgbBlue;
    std::uint8_t rgbGreen;
    std::uint8_t rgbRed;
    std::uint8_t rgbReserved;
};

struct BitmapInfo {
    BitmapInfoHeader bmiHeader;
    // One colour entry only, which is what brings the record to 44 bytes.
    RgbQuad bmiColors[1];
};

// These checks fail the build if padding or a changed field type moves anything, since the window
// system reads these structs by offset.
static_assert(sizeof(BitmapInfoHeader) == 40, "header is 40 bytes");
static_assert(sizeof(BitmapInfo) == 44, "record is 44 bytes");
static_assert(offsetof(BitmapInfoHeader, biWidth) == 4 &&
                  offsetof(BitmapInfoHeader, biHeight) == 8 &&
                  offsetof(BitmapInfoHeader, biPlanes) == 12 &&
                  offsetof(BitmapInfoHeader, biBitCount) == 14 &&
                  offsetof(BitmapInfoHeader, biCompression) == 16 &&
                  offsetof(BitmapInfoHeader, biSizeImage) == 20 &&
                  offsetof(BitmapInfoHeader, biXPelsPerMeter) == 24 &&
                  offsetof(BitmapInfoHeader, biYPelsPerMeter) == 28 &&
                  offsetof(BitmapInfoHeader, biClrUsed) == 32 &&
                  offsetof(BitmapInfoHeader, biClrImportant) == 36,
              "header fields at their published offsets");
static_assert(offsetof(BitmapInfo, bmiColors) == 40, "colour entry follows the header");
