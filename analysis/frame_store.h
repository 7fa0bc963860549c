#pragma once

#include <cstddef>
#include <cstdint>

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

struct RgbQuad {
    std::uint8_t rgbBlue;
    std::uint8_t rgbGreen;
    std::uint8_t rgbRed;
    std::uint8_t rgbReserved;
};

struct BitmapInfo {
    BitmapInfoHeader bmiHeader;
    RgbQuad bmiColors[1];
};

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

// Handed to every screen read-back, which may write into it.
extern BitmapInfo readBackInfo;
// A copy taken before the first read-back; describes backgroundImage for drawing.
extern BitmapInfo displayInfo;

void initBitmapInfo();
