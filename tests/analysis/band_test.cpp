/*
 * Tests measureBand, which compares grey with background over a band of rows. It sums absolute
 * differences above a noise floor into zones of columns and a total, and paints the band's lines
 * and zone dividers red into the background. Each test starts from zeroed pictures with the band's
 * bottom at 140. The cases pin down which rows and columns are measured, counted or painted.
 */
#include "analysis/band.h"

#include <gtest/gtest.h>

#include <cstring>

#include "analysis/frame_store.h"

namespace {

constexpr int kBandTopRow = 99;
// In pixelOffset rows, a bandBottom of 140 puts the band's red lines on rows 99 and 139, and rows
// 100 to 138 are measured.
constexpr int kBandBottomRow = 139;

class BandTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::memset(greyImage, 0, sizeof greyImage);
        std::memset(backgroundImage, 0, sizeof backgroundImage);
        initBitmapInfo();
        bandBottom = 140;
    }
    // A test that moves the band's bottom leaves the program's band behind
    // for the suites that run after it in the same process.
    void TearDown() override { bandBottom = 140; }

    static void setGrey(int row, int column, std::uint8_t value) {
        std::memset(greyImage + pixelOffset(row, column), value, 3);
    }
    static void setBackground(int row, int column, std::uint8_t value) {
        std::memset(backgroundImage + pixelOffset(row, column), value, 3);
    }
    static bool isRedMark(int row, int column) {
        const std::uint8_t* pixel = backgroundImage + pixelOffset(row, column);
        return pixel[kBlue] == 0 && pixel[kGreen] == 0 && pixel[kRed] == 255;
    }
    // Summing every zone catches a difference counted in the wrong zone as well as a missing one.
    static std::int32_t sumOfZones() {
        std::int32_t sum = 0;
        for (std::int32_t zone : zoneSums) {
            sum += zone;
        }
        return sum;
    }
};

TEST_F(BandTest, IdenticalPicturesMeasureNothing) {
    for (int p = 0; p < kFramePixels; ++p) {
        std::memset(greyImage + p * kBytesPerPixel, 100, 3);
        std::memset(backgroundImage + p * kBytesPerPixel, 100, 3);
    }
    measureBand();
    EXPECT_EQ(totalVariation, 0);
    EXPECT_EQ(sumOfZones(), 0);
}

// One pixel is set `difference` above a background of 50, and the zone that must get it is given.
struct DifferenceCase {
    const char* name;
    int row;
    int column;
    int difference;
    int zone;  // -1: counts nowhere
};

void PrintTo(const DifferenceCase& c, std::ostream* os) {
    *os << c.name;
}

class BandDifference : public BandTest, public ::testing::WithParamInterface<DifferenceCase> {};

// Only one pixel differs, so the total and the zone sum equal the difference when it counts and 0
// when it does not.
TEST_P(BandDifference, CountsWhereTheBandSaysSo) {
    const DifferenceCase c = GetParam();
    setBackground(c.row, c.column, 50);
    setGrey(c.row, c.column, static_cast<std::uint8_t>(50 + c.difference));
    measureBand();
    const int expected = c.zone < 0 ? 0 : c.difference;
    EXPECT_EQ(totalVariation, expected);
    EXPECT_EQ(sumOfZones(), expected);
    if (c.zone >= 0) {
        EXPECT_EQ(zoneSums[c.zone], c.difference);
    }
}

// A difference of 8 is dropped and 9 is kept, so the floor is strictly above 8. Line rows, rows
// outside, column 0 and multiples of 24 count nowhere. Zone n covers columns 24n+1 to 24n+23, so
// column 300 falls in zone 12 and column 599 in zone 24.
INSTANTIATE_TEST_SUITE_P(
    Cases, BandDifference,
    ::testing::Values(DifferenceCase{"NoiseFloorEight", 120, 30, 8, -1},
                      DifferenceCase{"NineCountsFully", 120, 30, 9, 1},
                      DifferenceCase{"TopLineRow", kBandTopRow, 30, 100, -1},
                      DifferenceCase{"BottomLineRow", kBandBottomRow, 30, 100, -1},
                      DifferenceCase{"AboveTheBand", 98, 30, 100, -1},
                      DifferenceCase{"BelowTheBand", 140, 30, 100, -1},
                      DifferenceCase{"ZoneLineColumn", 120, 48, 100, -1},
                      DifferenceCase{"ColumnZero", 120, 0, 100, -1},
                      DifferenceCase{"FirstColumn", 120, 1, 100, 0},
                      DifferenceCase{"LastColumnOfZoneZero", 120, 23, 100, 0},
                      DifferenceCase{"FirstColumnOfZoneOne", 120, 25, 100, 1},
                      DifferenceCase{"LastColumn", 120, 599, 100, 24},
                      DifferenceCase{"FirstMeasuredRow", 100, 300, 200, 12},
                      DifferenceCase{"LastMeasuredRow", 138, 575, 200, 23}),
    [](const ::testing::TestParamInfo<DifferenceCase>& info) { return info.param.name; });

// Grey 20 under background 200 counts 180: the difference is absolute.
TEST_F(BandTest, DifferenceCountsInBothDirections) {
    setBackground(120, 30, 200);
    setGrey(120, 30, 20);
    measureBand();
    EXPECT_EQ(zoneSums[1], 180);
}

// Both line rows are red from column 1 on, rows between are red only at multiples of 24, and
// column 0 and rows outside keep 77.
TEST_F(BandTest, PaintsBandAndZoneLinesRed) {
    for (int p = 0; p < kFramePixels; ++p) {
        std::memset(backgroundImage + p * kBytesPerPixel, 77, 3);
    }
    measureBand();
    for (int column = 1; column < kFrameWidth; ++column) {
        EXPECT_TRUE(isRedMark(kBandTopRow, column)) << column;
        EXPECT_TRUE(isRedMark(kBandBottomRow, column)) << column;
    }
    for (int row = kBandTopRow + 1; row < kBandBottomRow; ++row) {
        for (int column = 1; column < kFrameWidth; ++column) {
            EXPECT_EQ(isRedMark(row, column), column % 24 == 0) << row << ", " << column;
        }
        EXPECT_EQ(backgroundImage[pixelOffset(row, 0) + kRed], 77);
    }
    EXPECT_EQ(backgroundImage[pixelOffset(kBandTopRow, 0) + kRed], 77);
    EXPECT_EQ(backgroundImage[pixelOffset(kBandTopRow - 1, 24) + kRed], 77);
    EXPECT_EQ(backgroundImage[pixelOffset(kBandBottomRow + 1, 24) + kRed], 77);
}

// Column 48 is a divider, so its grey is never compared; the second call skips the mark the first
// painted rather than reading it.
TEST_F(BandTest, MarksLeftFromAnEarlierPaintDoNotChangeTheMeasurement) {
    setGrey(120, 48, 255);
    measureBand();
    measureBand();
    EXPECT_EQ(totalVariation, 0);
}

// Grey 255 over background 0 gives each zone 39 rows times 23 columns times 255 = 228735, and the
// total 25 times that, 5718375.
TEST_F(BandTest, GreatestDifferenceEverywhereGivesTheMaximumSums) {
    for (int p = 0; p < kFramePixels; ++p) {
        std::memset(greyImage + p * kBytesPerPixel, 255, 3);
    }
    measureBand();
    for (int zone = 0; zone < kZoneCount; ++zone) {
        EXPECT_EQ(zoneSums[zone], 39 * 23 * 255) << zone;
    }
    EXPECT_EQ(totalVariation, 25 * 39 * 23 * 255);
}

// The repeat gives 100, not 200, and restoring the grey gives 0, so each call resets the sums
// before adding.
TEST_F(BandTest, SumsStartFromZeroAtEveryCall) {
    setGrey(120, 30, 100);
    measureBand();
    measureBand();
    EXPECT_EQ(totalVariation, 100);
    setGrey(120, 30, 0);
    measureBand();
    EXPECT_EQ(totalVariation, 0);
}

// A bottom of 99 lies before the band's top, so the row loop runs zero times: nothing is counted
// and not even the top line is painted.
TEST_F(BandTest, BandBottomAboveTheTopMeasuresAndPaintsNothing) {
    setGrey(120, 30, 100);
    bandBottom = 99;
    measureBand();
    EXPECT_EQ(totalVariation, 0);
    EXPECT_FALSE(isRedMark(kBandTopRow, 30));
}

}  // namespace
