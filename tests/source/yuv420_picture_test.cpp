// The shown picture's own kernel against GStreamer's converter, which it
// stands in for: the same picture within rounding, for the sizes, shapes
// and colour matrices cameras and recordings come in.

#include "source/internal/yuv420_picture.h"

#include <gst/gst.h>
#include <gst/video/video.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "source/frame.h"
#include "source/internal/sample_frame.h"
#include "source/internal/shown_placement.h"
#include "source/internal/yuv420_frame_view.h"

namespace {

using frame_source::kShownHeight;
using frame_source::kShownWidth;

struct KernelCase {
    const char* name;
    GstVideoFormat format;
    int width;
    int height;
    GstVideoColorRange range;
};

void PrintTo(const KernelCase& c, std::ostream* os) {
    *os << c.name;
}

// Smooth waves with detail a few pixels wide, so that a tap taken from the
// wrong sample or weighed the wrong way shows, and no edge as sharp as
// rounding a tap's weight differently would make tens of levels of. The
// colours stay as far from grey as a camera's scene, inside the range that
// red, green and blue can show: where they would leave it, the converter,
// which enlarges a picture's width after converting it, blends colours
// already clipped.
std::uint8_t wave(int x, int y, double across, double down, double phase, double height) {
    return static_cast<std::uint8_t>(128 +
                                     height * std::sin(x / across + phase) * std::cos(y / down));
}

GstBuffer* frameOf(const GstVideoInfo& info) {
    GstBuffer* buffer = gst_buffer_new_allocate(nullptr, GST_VIDEO_INFO_SIZE(&info), nullptr);
    GstVideoFrame frame;
    EXPECT_TRUE(gst_video_frame_map(&frame, &info, buffer, GST_MAP_WRITE));
    const int width = GST_VIDEO_INFO_WIDTH(&info);
    const int height = GST_VIDEO_INFO_HEIGHT(&info);
    auto* luma = static_cast<std::uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(&frame, 0));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            luma[y * GST_VIDEO_FRAME_PLANE_STRIDE(&frame, 0) + x] = wave(x, y, 3.0, 5.0, 0.0, 80.0);
        }
    }
    const bool interleaved = GST_VIDEO_FRAME_N_PLANES(&frame) == 2;
    for (int y = 0; y < (height + 1) / 2; ++y) {
        for (int x = 0; x < (width + 1) / 2; ++x) {
            const std::uint8_t blue = wave(x, y, 4.0, 3.0, 1.0, 30.0);
            const std::uint8_t red = wave(x, y, 2.5, 6.0, 2.0, 30.0);
            auto* first = static_cast<std::uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(&frame, 1)) +
                          y * GST_VIDEO_FRAME_PLANE_STRIDE(&frame, 1);
            if (interleaved) {
                first[2 * x] = blue;
                first[2 * x + 1] = red;
            } else {
                auto* second = static_cast<std::uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(&frame, 2)) +
                               y * GST_VIDEO_FRAME_PLANE_STRIDE(&frame, 2);
                first[x] = blue;
                second[x] = red;
            }
        }
    }
    gst_video_frame_unmap(&frame);
    return buffer;
}

class Yuv420PictureTest : public ::testing::TestWithParam<KernelCase> {
  protected:
    static void SetUpTestSuite() { gst_init(nullptr, nullptr); }
};

TEST_P(Yuv420PictureTest, MatchesTheConverterWithinRounding) {
    const KernelCase& c = GetParam();
    GstVideoInfo info;
    gst_video_info_set_format(&info, c.format, c.width, c.height);
    info.colorimetry.range = c.range;
    GstVideoInfo shownInfo;
    gst_video_info_set_format(&shownInfo, GST_VIDEO_FORMAT_BGRA, kShownWidth, kShownHeight);
    GstBuffer* decoded = frameOf(info);

    frame_source::ShownPictureMaker maker(1);
    GstVideoConverter* converter = maker.converterFor(info);
    ASSERT_NE(converter, nullptr);
    GstVideoFrame source;
    ASSERT_TRUE(gst_video_frame_map(&source, &info, decoded, GST_MAP_READ));
    GstBuffer* converted =
        gst_buffer_new_allocate(nullptr, GST_VIDEO_INFO_SIZE(&shownInfo), nullptr);
    GstVideoFrame target;
    ASSERT_TRUE(gst_video_frame_map(&target, &shownInfo, converted, GST_MAP_READWRITE));
    gst_video_converter_frame(converter, &source, &target);
    const auto* expected = static_cast<const std::uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(&target, 0));
    const int expectedRowBytes = GST_VIDEO_FRAME_PLANE_STRIDE(&target, 0);

    double kr = 0;
    double kb = 0;
    ASSERT_TRUE(gst_video_color_matrix_get_Kr_Kb(info.colorimetry.matrix, &kr, &kb));
    std::vector<std::uint8_t> drawn(kShownWidth * kShownHeight * 4, 0x55);
    frame_source::drawYuv420(frame_source::yuv420Of(source),
                             {kr, kb, c.range == GST_VIDEO_COLOR_RANGE_0_255},
                             frame_source::placeInShown(c.width, c.height),
                             {drawn.data(), kShownWidth, kShownHeight, kShownWidth * 4});
    gst_video_frame_unmap(&source);
    gst_buffer_unref(decoded);

    // The converter's 8-bit matrix makes video's white 252 where the
    // kernel makes it 255, and rounds each stage on its own: a few levels
    // apart at the brightest, under two on average. A tap taken from a
    // neighbouring sample would be tens of levels apart on these waves.
    constexpr int kMostApart = 8;
    constexpr double kMeanApart = 2.5;
    int worst = 0;
    double total = 0;
    for (int y = 0; y < kShownHeight; ++y) {
        for (int x = 0; x < kShownWidth * 4; ++x) {
            const int difference =
                std::abs(drawn[y * kShownWidth * 4 + x] - expected[y * expectedRowBytes + x]);
            worst = std::max(worst, difference);
            total += difference;
        }
    }
    gst_video_frame_unmap(&target);
    gst_buffer_unref(converted);
    EXPECT_LE(worst, kMostApart);
    EXPECT_LE(total / (kShownWidth * kShownHeight * 4), kMeanApart);
}

INSTANTIATE_TEST_SUITE_P(
    SizesAndMatrices, Yuv420PictureTest,
    ::testing::Values(
        KernelCase{"hd_i420", GST_VIDEO_FORMAT_I420, 1920, 1080, GST_VIDEO_COLOR_RANGE_16_235},
        KernelCase{"hd_nv12", GST_VIDEO_FORMAT_NV12, 1920, 1080, GST_VIDEO_COLOR_RANGE_16_235},
        KernelCase{"hd_full_range", GST_VIDEO_FORMAT_I420, 1920, 1080, GST_VIDEO_COLOR_RANGE_0_255},
        KernelCase{"720p_nv12", GST_VIDEO_FORMAT_NV12, 1280, 720, GST_VIDEO_COLOR_RANGE_16_235},
        KernelCase{"sd_unscaled", GST_VIDEO_FORMAT_I420, 640, 480, GST_VIDEO_COLOR_RANGE_16_235},
        KernelCase{"unscaled_odd_nv12", GST_VIDEO_FORMAT_NV12, 639, 480,
                   GST_VIDEO_COLOR_RANGE_16_235},
        KernelCase{"unscaled_letterboxed", GST_VIDEO_FORMAT_I420, 640, 360,
                   GST_VIDEO_COLOR_RANGE_0_255},
        KernelCase{"sd_enlarged", GST_VIDEO_FORMAT_NV12, 320, 240, GST_VIDEO_COLOR_RANGE_16_235},
        KernelCase{"odd_wide", GST_VIDEO_FORMAT_I420, 1000, 334, GST_VIDEO_COLOR_RANGE_16_235},
        KernelCase{"odd_sides", GST_VIDEO_FORMAT_NV12, 721, 481, GST_VIDEO_COLOR_RANGE_16_235},
        KernelCase{"tall", GST_VIDEO_FORMAT_I420, 1080, 1920, GST_VIDEO_COLOR_RANGE_16_235},
        KernelCase{"tall_odd", GST_VIDEO_FORMAT_NV12, 333, 1001, GST_VIDEO_COLOR_RANGE_16_235}),
    [](const ::testing::TestParamInfo<KernelCase>& info) { return std::string(info.param.name); });

}  // namespace
