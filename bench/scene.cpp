/*
 * Fills the frame store with a repeatable test scene: a shaded, noisy BGRx picture with a bright
 * 60-pixel block. Forty ticks with the block at column 100 let the background settle, then one
 * more frame moves the block to column 160 and runs a single update. The grey and background
 * pictures are left as that last tick's analysis leaves them.
 */
#include "bench/scene.h"

#include <cstdint>

#include "analysis/background.h"
#include "analysis/frame_store.h"

namespace {

constexpr int kBlockSize = 60;
constexpr int kBlockTop = 90;
constexpr int kSettlingTicks = 40;

// xorshift32: cheap, repeatable sensor noise.
std::uint32_t nextNoise(std::uint32_t& state) {
    // The state must not be zero, since zero maps to zero forever; every seed used here is
    // nonzero.
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

std::uint8_t clampToByte(int value) {
    return static_cast<std::uint8_t>(value < 0 ? 0 : value > 255 ? 255 : value);
}

void paintFrame(int blockLeft, std::uint32_t noiseSeed) {
    std::uint32_t noise = noiseSeed;
    for (int row = 0; row < kFrameHeight; ++row) {
        for (int column = 0; column < kFrameWidth; ++column) {
            const bool inBlock = row >= kBlockTop && row < kBlockTop + kBlockSize &&
                                 column >= blockLeft && column < blockLeft + kBlockSize;
            // Outside the block the shade rises along the diagonal: row 0, column 0 gives 40, and
            // row 80, column 160 gives 70.
            const int shade = inBlock ? 220 : 40 + (row + column) / 8;
            // The remainder is 0 to 12, so jitter spans -6 to 6.
            const int jitter = static_cast<int>(nextNoise(noise) % 13) - 6;
            std::uint8_t* pixel = rawImage + pixelOffset(row, column);
            pixel[kBlue] = clampToByte(shade + jitter - 10);
            pixel[kGreen] = clampToByte(shade + jitter);
            pixel[kRed] = clampToByte(shade + jitter + 15);
            pixel[kUnused] = 0;
        }
    }
}

}  // namespace

void prepareMovingBlockScene() {
    initBitmapInfo();
    // Set before the first update, so every settling tick filters with divisor 4.
    filterDivisor = 4;
    for (int tick = 0; tick < kSettlingTicks; ++tick) {
        paintFrame(/*blockLeft=*/100, /*noiseSeed=*/2463534242u + tick);
        toGrey();
        updateBackground();
    }
    paintFrame(/*blockLeft=*/160, /*noiseSeed=*/88172645u);
    toGrey();
    updateBackground();
}
