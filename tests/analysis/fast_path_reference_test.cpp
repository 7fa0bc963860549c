/*
 * Runs the fast toGrey, updateBackground and measureBand beside a plain reference over eight
 * frames of a moving, noisy scene. Every grey byte, accumulator word, background byte, zone sum
 * and the total must match exactly. Both runs start from the same accumulators and background,
 * with random values in the words and bytes the filter must keep, and each tick both read the same
 * raw picture. The suite repeats for several divisors, including 0 and -4 as unsigned.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "analysis/background.h"
#include "analysis/band.h"
#include "analysis/frame_store.h"

namespace {

// The frame's analysis written the plain way, one pixel and one division at
// a time, on pictures of its own.
struct ReferenceAnalysis {
    // Buffers of its own, so the reference never reads what the fast path wrote.
    std::uint8_t grey[kFrameBytes];
    std::uint8_t background[kFrameBytes];
    std::uint32_t accumulators[kFramePixels * kAccumulatorWords];
    std::int32_t zoneSums[kZoneCount];
    std::int32_t totalVariation;

    void toGrey(const std::uint8_t* raw) {
        for (int p = 0; p < kFramePixels; ++p) {
            const std::uint8_t* src = raw + p * kBytesPerPixel;
            std::uint8_t* dst = grey + p * kBytesPerPixel;
            const auto value = static_cast<std::uint8_t>(
                (77u * src[kRed] + 151u * src[kGreen] + 28u * src[kBlue]) / 256);
            dst[kBlue] = dst[kGreen] = dst[kRed] = value;
            dst[kUnused] = 0;
        }
    }

    // Divisor 0 acts as 1. Each pixel gains 256*grey/d less acc/d, both truncated. The three used
    // words get the same value, and the fourth word and the unused byte are left alone.
    void updateBackground(std::uint32_t divisor) {
        const std::uint32_t d = divisor == 0 ? 1 : divisor;
        for (int p = 0; p < kFramePixels; ++p) {
            std::uint32_t* acc = accumulators + p * kAccumulatorWords;
            const std::uint32_t x = grey[p * kBytesPerPixel];
            const std::uint32_t next = acc[0] + (256 * x) / d - acc[0] / d;
            acc[0] = acc[1] = acc[2] = next;
            std::uint8_t* dst = background + p * kBytesPerPixel;
            dst[kBlue] = dst[kGreen] = dst[kRed] = static_cast<std::uint8_t>(next / 256);
        }
    }

    // Band row i is picture row kFrameHeight - i, and columns start at 1. On measured rows the
    // zone rises at each multiple of kZoneWidth before that column is painted, so the columns
    // after a divider fall into the next zone. Painted pixels are skipped before any comparison,
    // so marks from earlier calls never count.
    void measureBand(int width) {
        std::memset(zoneSums, 0, sizeof zoneSums);
        totalVariation = 0;
        for (int i = kBandTop; i <= bandBottom; ++i) {
            const int row = (kFrameHeight - i) * kRowBytes;
            int zone = 0;
            for (int j = 1; j < width; ++j) {
                std::uint8_t* pixel = background + row + j * kBytesPerPixel;
                const bool lineRow = i == kBandTop || i == bandBottom;
                if (!lineRow && j % kZoneWidth == 0) {
                    ++zone;
                }
                if (lineRow || j % kZoneWidth == 0) {
                    pixel[kBlue] = pixel[kGreen] = 0;
                    pixel[kRed] = 255;
                    continue;
                }
                // Only red is compared; measured grey and background pixels carry one value in all
                // three colour bytes.
                const int difference =
                    std::abs(pixel[kRed] - grey[row + j * kBytesPerPixel + kRed]);
                if (difference > kNoiseFloor) {
                    zoneSums[zone] += difference;
                    totalVariation += difference;
                }
            }
        }
    }
};

// Shared by every divisor's run; startBothRuns resets what needs a known start, and the other
// buffers are rewritten each tick.
ReferenceAnalysis reference;

// xorshift32, for sensor noise and the bytes nobody reads.
std::uint32_t nextNoise(std::uint32_t& state) {
    // Each shift-xor step can be undone, so a nonzero state never turns into zero.
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

// A shaded, noisy scene with a bright block crossing the band.
void paintFrame(int tick, std::uint32_t& noise) {
    // The block moves 70 columns right each tick from column 40 and is 90 wide, covering rows 80
    // to 159 and so crossing the band.
    const int blockLeft = 40 + 70 * tick;
    for (int row = 0; row < kFrameHeight; ++row) {
        for (int column = 0; column < kFrameWidth; ++column) {
            const bool inBlock =
                row >= 80 && row < 160 && column >= blockLeft && column < blockLeft + 90;
            const int shade = inBlock ? 200 : 30 + (row + 2 * column) / 10;
            const std::uint32_t random = nextNoise(noise);
            std::uint8_t* pixel = rawImage + pixelOffset(row, column);
            pixel[kBlue] = static_cast<std::uint8_t>(shade + (random & 15));
            pixel[kGreen] = static_cast<std::uint8_t>(shade + (random >> 4 & 31));
            pixel[kRed] = static_cast<std::uint8_t>(shade + (random >> 9 & 15));
            // Random unused bytes in the raw picture check that toGrey writes 0 rather than
            // copying them.
            pixel[kUnused] = static_cast<std::uint8_t>(random >> 24);
        }
    }
}

// The words and bytes the filter must keep get values of their own, in both runs.
void startBothRuns() {
    std::uint32_t noise = 88172645u;
    for (int p = 0; p < kFramePixels; ++p) {
        const std::uint32_t random = nextNoise(noise);
        std::uint32_t* acc = accumulators + p * kAccumulatorWords;
        acc[0] = acc[1] = acc[2] = 0;
        // The fourth word and the unused byte get random values in both runs, so any write to them
        // shows as a difference.
        acc[3] = random;
        std::uint8_t* pixel = backgroundImage + p * kBytesPerPixel;
        pixel[kBlue] = pixel[kGreen] = pixel[kRed] = 0;
        pixel[kUnused] = static_cast<std::uint8_t>(random >> 8);
    }
    std::memcpy(reference.accumulators, accumulators, sizeof accumulators);
    std::memcpy(reference.background, backgroundImage, sizeof backgroundImage);
    initBitmapInfo();
    // The program's band; other tests of this binary move it.
    bandBottom = 140;
}

// Gives the index of the first element that differs, or -1; the count comes from the fast array's
// type, so plain must be at least as long.
template <typename Element, std::size_t count>
long firstDifference(const Element (&fast)[count], const Element* plain) {
    for (std::size_t i = 0; i < count; ++i) {
        if (fast[i] != plain[i]) {
            return static_cast<long>(i);
        }
    }
    return -1;
}

class FastPathAgainstReference : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(FastPathAgainstReference, AnalysesAMovingSceneExactlyLikeThePlainLoops) {
    filterDivisor = GetParam();
    startBothRuns();
    std::uint32_t noise = 2463534242u;
    std::int32_t largestVariation = 0;
    for (int tick = 0; tick < 8; ++tick) {
        SCOPED_TRACE(::testing::Message() << "tick " << tick);
        // paintFrame moves the noise stream on, so each tick's picture differs as well as the
        // block's place.
        paintFrame(tick, noise);
        toGrey();
        updateBackground();
        measureBand();
        reference.toGrey(rawImage);
        reference.updateBackground(GetParam());
        // The reference takes as its width the one initBitmapInfo put in the bitmap header.
        reference.measureBand(displayInfo.bmiHeader.biWidth);

        // Reporting the first differing index names the place of a mismatch without printing whole
        // buffers.
        EXPECT_EQ(firstDifference(greyImage, reference.grey), -1) << "grey byte";
        EXPECT_EQ(firstDifference(accumulators, reference.accumulators), -1) << "accumulator word";
        EXPECT_EQ(firstDifference(backgroundImage, reference.background), -1) << "background byte";
        EXPECT_EQ(firstDifference(zoneSums, reference.zoneSums), -1) << "zone";
        EXPECT_EQ(totalVariation, reference.totalVariation);
        largestVariation = std::max(largestVariation, reference.totalVariation);
    }
    // Divisors 0 and 1 make the background the grey picture, so nothing is
    // measured; every other divisor must see the block move.
    if (GetParam() > 1) {
        EXPECT_GT(largestVariation, 0);
    }
    // Puts back divisor 4 for tests that run later in the same binary.
    filterDivisor = 4;
}

// 0xFFFFFFFC makes both quotients 0, so the background stays 0 while the grey does not; 3, 5, 7
// and 100 do not divide 256 evenly.
INSTANTIATE_TEST_SUITE_P(Divisors, FastPathAgainstReference,
                         ::testing::Values(0u, 1u, 3u, 4u, 5u, 7u, 64u, 100u, 0xFFFFFFFCu));

}  // namespace
