#include "analysis/band.h"

#include <cstdlib>

#include "analysis/frame_store.h"

int bandBottom = 140;
std::int32_t zoneSums[kZoneCount];
std::int32_t totalVariation;

namespace {

void paintRedMark(std::uint8_t* pixel) {
    pixel[kBlue] = 0;
    pixel[kGreen] = 0;
    pixel[kRed] = 255;
}

}  // namespace

void measureBand() {
    for (std::int32_t& sum : zoneSums) {
        sum = 0;
    }
    totalVariation = 0;
    if (bandBottom < kBandTop) {
        return;
    }
    const int width = displayInfo.bmiHeader.biWidth;
    for (int i = kBandTop; i <= bandBottom; ++i) {
        const int memoryRow = kFrameHeight - i;
        std::uint8_t* background = backgroundImage + memoryRow * kRowBytes;
        const std::uint8_t* grey = greyImage + memoryRow * kRowBytes;
        const bool lineRow = i == kBandTop || i == bandBottom;
        int zone = 0;
        for (int j = 1; j < width; ++j) {
            std::uint8_t* backgroundPixel = background + j * kBytesPerPixel;
            if (lineRow) {
                paintRedMark(backgroundPixel);
                continue;
            }
            if (j % kZoneWidth == 0) {
                ++zone;
                paintRedMark(backgroundPixel);
                continue;
            }
            // At most 39 rows x 23 columns x 255 per zone, and 25 zones of
            // that, so the signed 32-bit sums cannot overflow.
            const int difference =
                std::abs(backgroundPixel[kRed] - grey[j * kBytesPerPixel + kRed]);
            if (difference > kNoiseFloor) {
                zoneSums[zone] += difference;
                totalVariation += difference;
            }
        }
    }
}
