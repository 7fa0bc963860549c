#include "analysis/band.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "analysis/frame_store.h"
#include "analysis/kernel_targets.h"

int bandBottom = 140;
std::int32_t zoneSums[kZoneCount];
std::int32_t totalVariation;

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "pixel words are little-endian");

namespace {

constexpr int kZoneColumns = kZoneWidth - 1;

std::uint8_t* memoryRow(std::uint8_t* picture, int bandIndex) {
    return picture + (kFrameHeight - bandIndex) * kRowBytes;
}

// Pixels are handled as whole 32-bit words, blue in the low byte, so that
// the loops over a row move whole vectors of pixels.
constexpr std::uint32_t kColourBytes = 0x00FFFFFFu;
constexpr std::uint32_t kRedMark = 0xFFu << (8 * kRed);

std::uint32_t loadPixel(const std::uint8_t* row, int column) {
    std::uint32_t pixel;
    std::memcpy(&pixel, row + column * kBytesPerPixel, sizeof pixel);
    return pixel;
}

void paintRedMark(std::uint8_t* row, int column) {
    const std::uint32_t marked = (loadPixel(row, column) & ~kColourBytes) | kRedMark;
    std::memcpy(row + column * kBytesPerPixel, &marked, sizeof marked);
}

void paintLineRow(std::uint8_t* background, int width) {
    for (int j = 1; j < width; ++j) {
        paintRedMark(background, j);
    }
}

std::int32_t redOf(const std::uint8_t* row, int column) {
    return static_cast<std::int32_t>(loadPixel(row, column) >> (8 * kRed) & 0xFFu);
}

// Adds each column's difference above the noise floor to columnSums; the
// zones are cut out of the column sums once all rows are in. A column sums at
// most 39 rows x 255, far inside 32 bits.
void addRowDifferences(const std::uint8_t* background, const std::uint8_t* grey, int width,
                       std::int32_t* columnSums) {
    for (int j = 1; j < width; ++j) {
        const std::int32_t difference = std::abs(redOf(background, j) - redOf(grey, j));
        columnSums[j] += difference > kNoiseFloor ? difference : 0;
    }
}

void paintZoneLines(std::uint8_t* background, int width) {
    for (int j = kZoneWidth; j < width; j += kZoneWidth) {
        paintRedMark(background, j);
    }
}

// Zone k holds columns 24k + 1 to 24k + 23. At most 39 rows x 23 columns x
// 255 per zone, and 25 zones of that, so the signed 32-bit sums cannot
// overflow.
void sumZones(const std::int32_t* columnSums, int width) {
    for (int zone = 0; zone < kZoneCount; ++zone) {
        const int first = zone * kZoneWidth + 1;
        const int end = std::min(first + kZoneColumns, width);
        std::int32_t sum = 0;
        for (int j = first; j < end; ++j) {
            sum += columnSums[j];
        }
        zoneSums[zone] = sum;
        totalVariation += sum;
    }
}

}  // namespace

BRELK_FRAME_KERNEL void measureBand() {
    std::memset(zoneSums, 0, sizeof zoneSums);
    totalVariation = 0;
    if (bandBottom < kBandTop) {
        return;
    }
    // The pictures are no wider than the frame, whatever the record says.
    const int width = std::min<int>(displayInfo.bmiHeader.biWidth, kFrameWidth);
    std::int32_t columnSums[kFrameWidth] = {};
    for (int i = kBandTop + 1; i < bandBottom; ++i) {
        std::uint8_t* background = memoryRow(backgroundImage, i);
        addRowDifferences(background, memoryRow(greyImage, i), width, columnSums);
        paintZoneLines(background, width);
    }
    paintLineRow(memoryRow(backgroundImage, kBandTop), width);
    paintLineRow(memoryRow(backgroundImage, bandBottom), width);
    sumZones(columnSums, width);
}
