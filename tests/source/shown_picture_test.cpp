// The frames a live source hands out, from GStreamer's own test source in
// the sizes and pixel shapes cameras and recordings come in.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "source/described_source.h"
#include "source/frame_sequence.h"
#include "source/live_source.h"

namespace {

using frame_source::FramePtr;
using frame_source::PixelView;

struct Rect {
    int x;
    int y;
    int width;
    int height;
    bool contains(int column, int row) const {
        return column >= x && column < x + width && row >= y && row < y + height;
    }
};

struct PictureCase {
    const char* name;
    const char* caps;
    int fullWidth;
    int fullHeight;
    // Where the frame lies in the 640 x 480 shown picture.
    Rect shownAt;
};

void PrintTo(const PictureCase& c, std::ostream* os) {
    *os << c.name;
}

const std::uint8_t* pixelAt(const PixelView& view, int x, int y) {
    return view.topRow + y * view.rowBytes + x * 4;
}

// Blue, green, red, 0xff in memory, as the frame store holds pixels; each
// colour within the rounding of a way through YUV and back.
bool isPixel(const std::uint8_t* pixel, int blue, int green, int red) {
    constexpr int kRounding = 2;
    return std::abs(pixel[0] - blue) <= kRounding && std::abs(pixel[1] - green) <= kRounding &&
           std::abs(pixel[2] - red) <= kRounding && pixel[3] == 0xff;
}

FramePtr firstFrameOf(const std::string& description) {
    frame_source::LiveSource source(frame_source::describedSource(description));
    if (!source.open()) {
        ADD_FAILURE() << source.failure();
        return nullptr;
    }
    return source.takeNewFrame(std::chrono::milliseconds(0));
}

class ShownPictureTest : public ::testing::TestWithParam<PictureCase> {};

TEST_P(ShownPictureTest, HoldsTheWholeFrameWithItsAspectAndTheFullFrameBeside) {
    const PictureCase c = GetParam();
    // Pure white: 255 stays 255 through any scaling, and through YUV.
    const FramePtr frame = firstFrameOf(
        std::string("videotestsrc pattern=solid-color foreground-color=0xffffffff ! ") + c.caps);
    ASSERT_TRUE(frame);

    EXPECT_EQ(frame->full().width, c.fullWidth);
    EXPECT_EQ(frame->full().height, c.fullHeight);
    EXPECT_TRUE(isPixel(pixelAt(frame->full(), 0, 0), 255, 255, 255));
    EXPECT_TRUE(isPixel(pixelAt(frame->full(), c.fullWidth - 1, c.fullHeight - 1), 255, 255, 255));
    const PixelView& shown = frame->shown();
    ASSERT_EQ(shown.width, 640);
    ASSERT_EQ(shown.height, 480);
    int wrong = 0;
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            const int grey = c.shownAt.contains(x, y) ? 255 : 0;
            const std::uint8_t* pixel = pixelAt(shown, x, y);
            if (!isPixel(pixel, grey, grey, grey) && wrong++ == 0) {
                ADD_FAILURE() << "first wrong pixel at " << x << ", " << y << ": " << +pixel[0]
                              << " " << +pixel[1] << " " << +pixel[2] << " " << +pixel[3];
            }
        }
    }
    EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ShownPictureTest,
    ::testing::Values(
        PictureCase{"Hd16by9", "video/x-raw,width=1920,height=1080", 1920, 1080, {0, 60, 640, 360}},
        // As decoders give their frames: planar and semi-planar YUV, and a
        // webcam's packed YUV.
        PictureCase{"Hd16by9I420",
                    "video/x-raw,format=I420,width=1920,height=1080",
                    1920,
                    1080,
                    {0, 60, 640, 360}},
        // As a 10-bit decoder gives them.
        PictureCase{"Hd16by9I420TenBits",
                    "video/x-raw,format=I420_10LE,width=1920,height=1080",
                    1920,
                    1080,
                    {0, 60, 640, 360}},
        PictureCase{"Hd16by9Nv12",
                    "video/x-raw,format=NV12,width=1920,height=1080",
                    1920,
                    1080,
                    {0, 60, 640, 360}},
        PictureCase{"WebcamYuy2",
                    "video/x-raw,format=YUY2,width=640,height=480",
                    640,
                    480,
                    {0, 0, 640, 480}},
        PictureCase{"PalPixelsI420",
                    "video/x-raw,format=I420,width=720,height=576,pixel-aspect-ratio=16/15",
                    768,
                    576,
                    {0, 0, 640, 480}},
        PictureCase{"Svga4by3", "video/x-raw,width=800,height=600", 800, 600, {0, 0, 640, 480}},
        PictureCase{"Portrait", "video/x-raw,width=480,height=640", 480, 640, {140, 0, 360, 480}},
        // Each pixel twice as wide as high: 16:9 on the screen.
        PictureCase{"WidePixels",
                    "video/x-raw,width=960,height=1080,pixel-aspect-ratio=2/1",
                    1920,
                    1080,
                    {0, 60, 640, 360}},
        // PAL's 4:3 at 720 x 576.
        PictureCase{"PalPixels",
                    "video/x-raw,width=720,height=576,pixel-aspect-ratio=16/15",
                    768,
                    576,
                    {0, 0, 640, 480}}),
    [](const ::testing::TestParamInfo<PictureCase>& info) { return info.param.name; });

TEST(ShownPictureTest, AUsualWebcamFrameIsShownAsItIs) {
    const FramePtr frame =
        firstFrameOf("videotestsrc pattern=ball ! video/x-raw,width=640,height=480");
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->shown().topRow, frame->full().topRow);
    EXPECT_EQ(frame->full().width, 640);
}

TEST(FrameSequenceTest, GivesEveryFrameInOrderWithItsTimeAndThenTheEnd) {
    frame_source::FrameSequence frames(frame_source::describedSource(
        "videotestsrc num-buffers=30 ! video/x-raw,width=1280,height=720,framerate=25/1"));
    for (long number = 1; number <= 30; ++number) {
        ASSERT_EQ(frames.next(), frame_source::SequenceStep::kFrame) << frames.failure();
        EXPECT_EQ(frames.frame()->number(), number);
        ASSERT_TRUE(frames.frame()->seconds().has_value());
        EXPECT_NEAR(*frames.frame()->seconds(), (number - 1) / 25.0, 1e-6);
        EXPECT_EQ(frames.frame()->full().width, 1280);
    }
    EXPECT_EQ(frames.next(), frame_source::SequenceStep::kEnd);
}

}  // namespace
