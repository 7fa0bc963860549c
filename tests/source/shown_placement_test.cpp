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

}  // namespace
