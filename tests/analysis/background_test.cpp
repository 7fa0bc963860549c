/*
 * Tests the grey conversion and the background filter, which work on buffers that outlive each
 * test. toGrey turns rawImage into greyImage. updateBackground moves each pixel's accumulator, the
 * background scaled by 256, by 256*grey/d minus acc/d, where d is filterDivisor and both divisions
 * truncate. It writes acc/256 into backgroundImage. The cases trace exact steps, where the filter
 * comes to rest for various divisors, divisors 0 and -4, and which bytes and words an update
 * leaves alone.
 */
#include "analysis/background.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "analysis/frame_store.h"

namespace {

class BackgroundTest : public ::testing::Test {
  protected:
    // The buffers keep their contents between tests, so each one is zeroed here, and the divisor
    // goes back to the 4 that the traced steps assume.
    void SetUp() override {
        std::memset(rawImage, 0, sizeof rawImage);
        std::memset(greyImage, 0, sizeof greyImage);
        std::memset(backgroundImage, 0, sizeof backgroundImage);
        std::memset(accumulators, 0, sizeof accumulators);
        filterDivisor = 4;
    }

    // Sets the first three bytes of each pixel and leaves the fourth as it was.
    static void fillGrey(std::uint8_t value) {
        for (int p = 0; p < kFramePixels; ++p) {
            std::memset(greyImage + p * kBytesPerPixel, value, 3);
        }
    }

    static std::uint8_t shownAt(int pixel) { return backgroundImage[pixel * kBytesPerPixel]; }
};

struct GreyCase {
    std::uint8_t red, green, blue;
    std::uint8_t grey;
};

void PrintTo(const GreyCase& c, std::ostream* os) {
    *os << "rgb(" << int{c.red} << ", " << int{c.green} << ", " << int{c.blue} << ")";
}

class GreyWeights : public BackgroundTest, public ::testing::WithParamInterface<GreyCase> {};

// The unused byte is 0xAB in the source, so the 0 expected in the grey shows it is not copied
// through.
TEST_P(GreyWeights, ConvertsEveryPixelWithTheLumaWeights) {
    const GreyCase c = GetParam();
    for (int p = 0; p < kFramePixels; ++p) {
        std::uint8_t* pixel = rawImage + p * kBytesPerPixel;
        pixel[kBlue] = c.blue;
        pixel[kGreen] = c.green;
        pixel[kRed] = c.red;
        pixel[kUnused] = 0xAB;
    }
    toGrey();
    // Checks the first, second, middle and last pixels rather than every one.
    for (int p : {0, 1, kFramePixels / 2, kFramePixels - 1}) {
        const std::uint8_t* grey = greyImage + p * kBytesPerPixel;
        EXPECT_EQ(grey[kBlue], c.grey) << "pixel " << p;
        EXPECT_EQ(grey[kGreen], c.grey);
        EXPECT_EQ(grey[kRed], c.grey);
        EXPECT_EQ(grey[kUnused], 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Colours, GreyWeights,
                         ::testing::Values(GreyCase{255, 255, 255, 255}, GreyCase{0, 0, 0, 0},
                                           GreyCase{255, 0, 0, 76}, GreyCase{0, 255, 0, 150},
                                           GreyCase{0, 0, 255, 27},
                                           // (77*10 + 151*200 + 28*30) / 256 = 124.3
                                           GreyCase{10, 200, 30, 124}));

// Two far-apart pixels each light one channel, and pixels between them stay 0, so each grey
// depends on its own raw pixel only.
TEST_F(BackgroundTest, GreyConversionIsPerPixel) {
    rawImage[pixelOffset(0, 0) + kRed] = 255;
    rawImage[pixelOffset(479, 599) + kGreen] = 255;
    toGrey();
    EXPECT_EQ(greyImage[pixelOffset(0, 0)], 76);
    EXPECT_EQ(greyImage[pixelOffset(479, 599)], 150);
    EXPECT_EQ(greyImage[pixelOffset(0, 1)], 0);
    EXPECT_EQ(greyImage[pixelOffset(240, 300)], 0);
}

// Divisor 4 on grey 255 adds 16320 less a quarter of acc: 0 becomes 16320 (shown 63), then 28560
// (111), then 37740 (147).
TEST_F(BackgroundTest, WhiteSceneRisesWithDivisorFourWithoutOvershoot) {
    fillGrey(255);
    const std::vector<int> expected = {63, 111, 147};
    for (int value : expected) {
        updateBackground();
        EXPECT_EQ(shownAt(0), value);
    }
    int previous = shownAt(0);
    for (int tick = 0; tick < 200; ++tick) {
        updateBackground();
        EXPECT_GE(shownAt(0), previous);
        EXPECT_LE(shownAt(0), 255);
        previous = shownAt(0);
    }
    // At 255*256, 256*255/4 equals acc/4, so the step is zero and the value stops there without
    // overshoot.
    EXPECT_EQ(previous, 255);
    EXPECT_EQ(accumulators[0], 255u * 256u);
}

// With divisor 1 the step is 256*grey minus the whole accumulator, so one update copies the grey
// picture; every 997th pixel is checked.
TEST_F(BackgroundTest, DivisorOneFollowsTheGreyPictureExactly) {
    filterDivisor = 1;
    for (int p = 0; p < kFramePixels; ++p) {
        std::memset(greyImage + p * kBytesPerPixel, (p * 7) & 0xFF, 3);
    }
    updateBackground();
    for (int p = 0; p < kFramePixels; p += 997) {
        EXPECT_EQ(shownAt(p), (p * 7) & 0xFF);
        EXPECT_EQ(accumulators[p * kAccumulatorWords],
                  static_cast<std::uint32_t>(((p * 7) & 0xFF) * 256));
    }
}

// For powers of two up to 64, 256*200 divides exactly, so the step reaches zero only at 200*256.
// Below it the truncated acc/d still lags, adding at least 1.
TEST_F(BackgroundTest, SpinDivisorsSettleExactlyOnTheScene) {
    for (std::uint32_t divisor : {1u, 2u, 4u, 8u, 16u, 32u, 64u}) {
        // Zeroes the buffers between divisors; it also resets the divisor, so the divisor is set
        // after it.
        SetUp();
        filterDivisor = divisor;
        fillGrey(200);
        // The last steps of a large divisor add 1 each, so it takes a few
        // hundred ticks; past a thousand it is stuck.
        std::uint32_t previous = 0;
        // Both previous and the accumulator start at 0, so the tick 0 clause makes the first
        // update run.
        for (int tick = 0; tick < 1000 && (tick == 0 || accumulators[0] != previous); ++tick) {
            previous = accumulators[0];
            updateBackground();
        }
        // Every pixel has the same grey and start, so settling pixel 0 settles pixel 12345 too.
        EXPECT_EQ(shownAt(12345), 200) << "divisor " << divisor;
        EXPECT_EQ(accumulators[12345 * kAccumulatorWords], 200u * 256u) << "divisor " << divisor;
    }
}

// With divisor 3 and grey 1, the step 85 - acc/3 is zero once acc reaches 255, one short of 256,
// so the shown value truncates to 0.
TEST_F(BackgroundTest, OtherDivisorsCanRestBelowTheScene) {
    filterDivisor = 3;
    fillGrey(1);
    for (int tick = 0; tick < 100; ++tick) {
        updateBackground();
    }
    EXPECT_EQ(accumulators[0], 255u);
    EXPECT_EQ(shownAt(0), 0);
}

// At 77*256 the step is 256*77/d minus 77*256/d, two equal quotients, so it holds for any divisor,
// even one that could not reach it from below.
TEST_F(BackgroundTest, ExactSceneValueIsARestingPointForEveryDivisor) {
    fillGrey(77);
    for (std::uint32_t divisor : {1u, 3u, 5u, 7u, 100u, 1000u}) {
        for (int p = 0; p < kFramePixels * kAccumulatorWords; ++p) {
            accumulators[p] = 77u * 256u;
        }
        filterDivisor = divisor;
        updateBackground();
        EXPECT_EQ(accumulators[0], 77u * 256u) << "divisor " << divisor;
    }
}

// Divisor 0 acts as 1 and copies 90. The unsigned value of -4 makes both quotients 0, so the
// accumulator keeps 90*256.
TEST_F(BackgroundTest, DivisorZeroFiltersLikeOneAndNegativeValuesStandStill) {
    fillGrey(90);
    filterDivisor = 0;
    updateBackground();
    EXPECT_EQ(shownAt(0), 90);

    fillGrey(250);
    filterDivisor = static_cast<std::uint32_t>(-4);
    updateBackground();
    EXPECT_EQ(shownAt(0), 90);
    EXPECT_EQ(accumulators[0], 90u * 256u);
}

// Divisor 2 on grey 128 from zero gives 256*128/2 = 16384 = 64*256, so 64 is shown; the fourth
// word and the unused byte must keep their markers.
TEST_F(BackgroundTest, WritesOnlyTheColourBytesAndTheThreeUsedWords) {
    backgroundImage[kUnused] = 0x5A;
    accumulators[3] = 0xDEADBEEF;
    fillGrey(128);
    filterDivisor = 2;
    updateBackground();
    EXPECT_EQ(backgroundImage[kUnused], 0x5A);
    EXPECT_EQ(accumulators[3], 0xDEADBEEFu);
    EXPECT_EQ(accumulators[0], 64u * 256u);
    EXPECT_EQ(accumulators[1], accumulators[0]);
    EXPECT_EQ(accumulators[2], accumulators[0]);
    EXPECT_EQ(backgroundImage[kBlue], 64);
    EXPECT_EQ(backgroundImage[kGreen], 64);
    EXPECT_EQ(backgroundImage[kRed], 64);
}

// A red mark like the ones band painting leaves is overwritten, since the update rewrites every
// colour byte from the accumulator.
TEST_F(BackgroundTest, RedMarksLastOnlyUntilTheNextUpdate) {
    fillGrey(40);
    filterDivisor = 1;
    std::uint8_t* pixel = backgroundImage + pixelOffset(99, 10);
    pixel[kBlue] = 0;
    pixel[kGreen] = 0;
    pixel[kRed] = 255;
    updateBackground();
    EXPECT_EQ(pixel[kBlue], 40);
    EXPECT_EQ(pixel[kRed], 40);
}

}  // namespace
