/*
 * Holds the raw, grey and background pictures and the per-pixel accumulators shared by the
 * analysis kernels; initBitmapInfo fills a 32-bit, frame-sized, bottom-up bitmap record and copies
 * it into displayInfo.
 */
#include "analysis/frame_store.h"

#include <cstring>

alignas(64) std::uint8_t rawImage[kFrameBytes];
alignas(64) std::uint8_t greyImage[kFrameBytes];
alignas(64) std::uint8_t backgroundImage[kFrameBytes];
// Four words per pixel; the background filters write one value into words 0 to 2 and keep word 3
// as read.
alignas(64) std::uint32_t accumulators[kFramePixels * kAccumulatorWords];

BitmapInfo readBackInfo;
BitmapInfo displayInfo;

void initBitmapInfo() {
    readBackInfo.bmiHeader.biSize = sizeof(BitmapInfoHeader);
    readBackInfo.bmiHeader.biWidth = kFrameWidth;
    // Positive height: the bitmap is bottom-up, like the pictures.
    readBackInfo.bmiHeader.biHeight = kFrameHeight;
    readBackInfo.bmiHeader.biPlanes = 1;
    readBackInfo.bmiHeader.biBitCount = 32;
    readBackInfo.bmiHeader.biCompression = 0;
    readBackInfo.bmiHeader.biSizeImage = 0;
    readBackInfo.bmiHeader.biXPelsPerMeter = 0;
    readBackInfo.bmiHeader.biYPelsPerMeter = 0;
    readBackInfo.bmiHeader.biClrUsed = 0;
    readBackInfo.bmiHeader.biClrImportant = 0;
    // measureBand reads displayInfo's width and clamps it to the frame width.
    std::memcpy(&displayInfo, &readBackInfo, sizeof(BitmapInfo));
}
