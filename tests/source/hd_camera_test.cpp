// HD network cameras as most IP cameras are: 1920 x 1080 over RTSP in H.264
// or H.265, served on 127.0.0.1.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

#include "rtsp_test_server.h"
#include "source/live_source.h"

namespace {

struct CodecCase {
    const char* name;
    RtspCodec codec;
};

void PrintTo(const CodecCase& c, std::ostream* os) {
    *os << c.name;
}

class HdCameraTest : public ::testing::TestWithParam<CodecCase> {};

TEST_P(HdCameraTest, WholeFrameIsShownAndKeptAtItsSize) {
    if (!canServe(GetParam().codec)) {
        // The sanitizer stage loads only the core, base and good plugins.
        GTEST_SKIP() << "no encoder for " << GetParam().name << " loaded here";
    }
    RtspTestServer camera({GetParam().codec, 1920, 1080});
    ASSERT_TRUE(camera.start(0xffffff));
    frame_source::LiveSource source(frame_source::SourceName::uri(camera.uri()));
    ASSERT_TRUE(source.open()) << source.failure();
    const frame_source::FramePtr frame = source.takeNewFrame(std::chrono::milliseconds(0));
    ASSERT_TRUE(frame);

    EXPECT_EQ(frame->full().width, 1920);
    EXPECT_EQ(frame->full().height, 1080);
    const frame_source::PixelView& shown = frame->shown();
    const auto grey = [&](int x, int y) { return shown.topRow[y * shown.rowBytes + x * 4 + 1]; };
    // White between black bars of 60 rows above and below.
    for (int x : {0, 320, 639}) {
        EXPECT_EQ(grey(x, 0), 0) << x;
        EXPECT_EQ(grey(x, 59), 0) << x;
        EXPECT_GT(grey(x, 62), 200) << x;
        EXPECT_GT(grey(x, 417), 200) << x;
        EXPECT_EQ(grey(x, 420), 0) << x;
        EXPECT_EQ(grey(x, 479), 0) << x;
    }
}

INSTANTIATE_TEST_SUITE_P(Codecs, HdCameraTest,
                         ::testing::Values(CodecCase{"H264", RtspCodec::kH264},
                                           CodecCase{"H265", RtspCodec::kH265}),
                         [](const ::testing::TestParamInfo<CodecCase>& info) {
                             return info.param.name;
                         });

}  // namespace
