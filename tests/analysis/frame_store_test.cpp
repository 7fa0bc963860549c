/*
 * Checks the shared frame pictures: a reset blanks all of them, the raw picture is stored
 * bottom-up with pixelOffset locating pixels, the buffers have the 600 x 480 sizes, and the two
 * bitmap headers describe that frame independently of each other.
 */
#include "analysis/frame_store.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "analysis/frame_tick.h"

namespace {

template <typename Picture>
bool allZero(const Picture& picture) {
    return std::all_of(std::begin(picture), std::end(picture), [](auto v) { return v == 0; });
}

template <typename Picture>
void scribble(Picture& picture) {
    std::fill(std::begin(picture), std::end(picture), 0x5A);
}

// Static storage starts at zero by itself; what the programs lean on is
// that a new recording, or the watch's start, finds every picture black
// again, to its last byte, whatever the frames before drew.
TEST(FrameStore, EveryPictureIsBlackAgainForANewStart) {
    scribble(rawImage);
    scribble(greyImage);
    scribble(backgroundImage);
    scribble(::accumulators);
    // Fills every picture with 0x5A first, so that a reset which skipped any byte leaves a nonzero
    // value behind.
    resetAnalysis({50000, 4}, StartingBackground::Black);
    EXPECT_TRUE(allZero(rawImage));
    EXPECT_TRUE(allZero(greyImage));
    EXPECT_TRUE(allZero(backgroundImage));
    EXPECT_TRUE(allZero(::accumulators));
}

TEST(FrameStore, TopLeftPixelLiesInTheLastMemoryRow) {
    // Rows are 600 * 4 = 2400 bytes. Row 0 is the last memory row, and column 25 lies 25 * 4 = 100
    // bytes into its row.
    EXPECT_EQ(pixelOffset(0, 0), 479u * 2400u);
    EXPECT_EQ(pixelOffset(479, 0), 0u);
    EXPECT_EQ(pixelOffset(120, 25), (479u - 120u) * 2400u + 100u);
    // Four bytes per raw pixel and four 32-bit accumulator words, 16 bytes, per pixel.
    EXPECT_EQ(sizeof(rawImage), 600u * 480u * 4u);
    EXPECT_EQ(sizeof(accumulators), 600u * 480u * 16u);
}

// Expects a 40-byte header for a 600 x 480, 32-bit, uncompressed frame with a positive height,
// that is bottom-up, and an all-zero first colour entry.
void expectFrameDescription(const BitmapInfo& info) {
    EXPECT_EQ(info.bmiHeader.biSize, 40u);
    EXPECT_EQ(info.bmiHeader.biWidth, 600);
    EXPECT_EQ(info.bmiHeader.biHeight, 480);
    EXPECT_EQ(info.bmiHeader.biPlanes, 1);
    EXPECT_EQ(info.bmiHeader.biBitCount, 32);
    EXPECT_EQ(info.bmiHeader.biCompression, 0u);
    EXPECT_EQ(info.bmiHeader.biSizeImage, 0u);
    EXPECT_EQ(info.bmiHeader.biXPelsPerMeter, 0);
    EXPECT_EQ(info.bmiHeader.biYPelsPerMeter, 0);
    EXPECT_EQ(info.bmiHeader.biClrUsed, 0u);
    EXPECT_EQ(info.bmiHeader.biClrImportant, 0u);
    EXPECT_EQ(info.bmiColors[0].rgbBlue | info.bmiColors[0].rgbGreen | info.bmiColors[0].rgbRed |
                  info.bmiColors[0].rgbReserved,
              0);
}

TEST(FrameStore, BitmapInfoDescribesTheFrame) {
    initBitmapInfo();
    expectFrameDescription(readBackInfo);
    expectFrameDescription(displayInfo);
}

// Writing into readBackInfo must not show in displayInfo, so the two are separate records.
TEST(FrameStore, DisplayInfoKeepsItsValuesWhenTheReadBackWritesItsRecord) {
    initBitmapInfo();
    readBackInfo.bmiHeader.biSizeImage = 600 * 480 * 4;
    readBackInfo.bmiHeader.biClrUsed = 7;
    readBackInfo.bmiHeader.biHeight = -480;
    expectFrameDescription(displayInfo);
}

}  // namespace
