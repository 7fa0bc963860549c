#include "source/internal/shown_placement.h"

#include <gtest/gtest.h>

namespace {

struct PlacementCase {
    int width;
    int height;
    frame_source::Placement expected;
};

TEST(ShownPlacementTest, FillsAsFarAsTheAspectLetsAndCentres) {
    const PlacementCase cases[] = {
        {640, 480, {0, 0, 640, 480}},
        {320, 240, {0, 0, 640, 480}},
        {1920, 1080, {0, 60, 640, 360}},
        {1280, 720, {0, 60, 640, 360}},
        // Non-square pixels arrive widened to their display aspect.
        {768, 576, {0, 0, 640, 480}},
        {480, 640, {140, 0, 360, 480}},
        // 640 x 213.33 rounds to 213, the odd row left over goes below.
        {2400, 800, {0, 133, 640, 213}},
        // Past one half a side rounds up: 640 x 213.76 is 214 rows, 160.8 x
        // 480 is 161 columns; cutting the fraction off would give 213 and
        // 160.
        {1000, 334, {0, 133, 640, 214}},
        {335, 1000, {239, 0, 161, 480}},
        {10000, 1, {0, 239, 640, 1}},
        {1, 10000, {319, 0, 1, 480}},
    };
    for (const PlacementCase& c : cases) {
        const frame_source::Placement placed = frame_source::placeInShown(c.width, c.height);
        EXPECT_EQ(placed.x, c.expected.x) << c.width << "x" << c.height;
        EXPECT_EQ(placed.y, c.expected.y) << c.width << "x" << c.height;
        EXPECT_EQ(placed.width, c.expected.width) << c.width << "x" << c.height;
        EXPECT_EQ(placed.height, c.expected.height) << c.width << "x" << c.height;
    }
}

struct SquareCase {
    int width;
    int height;
    int aspectWidth;
    int aspectHeight;
    frame_source::PixelSize expected;
};

TEST(SquarePixelSizeTest, DrawsPixelsAtTheirShapeWithinTheLargestFrame) {
    const SquareCase cases[] = {
        {1920, 1080, 1, 1, {1920, 1080}},
        // A stream that declares no shape, or a broken one.
        {1920, 1080, 0, 1, {1920, 1080}},
        {720, 576, 16, 15, {768, 576}},
        {960, 1080, 2, 1, {1920, 1080}},
        {1920, 540, 1, 2, {1920, 1080}},
        // Widening would pass the largest side taken: the height shrinks.
        {4096, 2160, 255, 1, {4096, 8}},
        {4096, 2160, 1, 255, {16, 2160}},
        {16384, 1, 2, 1, {16384, 1}},
    };
    for (const SquareCase& c : cases) {
        const frame_source::PixelSize size =
            frame_source::squarePixelSize(c.width, c.height, c.aspectWidth, c.aspectHeight);
        EXPECT_EQ(size.width, c.expected.width)
            << c.width << "x" << c.height << " at " << c.aspectWidth << ":" << c.aspectHeight;
        EXPECT_EQ(size.height, c.expected.height)
            << c.width << "x" << c.height << " at " << c.aspectWidth << ":" << c.aspectHeight;
    }
}

}  // namespace
