// The shown picture of a decoded frame: the library's own kernel beside
// GStreamer's converter as the frame source set it up for the same picture
// (bilinear over two taps, no chroma filtering, no dithering), on one
// thread and on the two a scan gives it.

#include <benchmark/benchmark.h>
#include <gst/gst.h>
#include <gst/video/video.h>

#include <cstdint>
#include <vector>

#include "source/frame.h"
#include "source/internal/sample_frame.h"
#include "source/internal/shown_placement.h"
#include "source/internal/yuv420_frame_view.h"
#include "source/internal/yuv420_picture.h"

namespace {

using frame_source::kShownHeight;
using frame_source::kShownWidth;

// A decoded frame of `format` with a camera's grain on a gradient.
struct DecodedFrame {
    // A gst_init call after the first does nothing, so each frame can make the call.
    DecodedFrame(GstVideoFormat format, int width, int height) {
        gst_init(nullptr, nullptr);
        gst_video_info_set_format(&info, format, width, height);
        // GST_VIDEO_INFO_SIZE covers every plane of the format, so one fill loop writes them all.
        buffer = gst_buffer_new_allocate(nullptr, GST_VIDEO_INFO_SIZE(&info), nullptr);
        GstMapInfo map;
        gst_buffer_map(buffer, &map, GST_MAP_WRITE);
        std::uint32_t noise = 12345;
        for (gsize i = 0; i < map.size; ++i) {
            noise = noise * 1664525 + 1013904223;
            // A gradient of 40 to 199 that steps every 64 bytes, plus 0 to 7 from the noise's top
            // three bits; at most 206, so the cast never wraps. At i = 64 the value is 41 plus the
            // grain.
            map.data[i] = static_cast<std::uint8_t>((i / 64) % 160 + 40 + (noise >> 29));
        }
        gst_buffer_unmap(buffer, &map);
        // The frame stays mapped for the object's life; the destructor unmaps it before dropping
        // the buffer.
        gst_video_frame_map(&frame, &info, buffer, GST_MAP_READ);
    }
    ~DecodedFrame() {
        gst_video_frame_unmap(&frame);
        gst_buffer_unref(buffer);
    }
    GstVideoInfo info;
    GstBuffer* buffer;
    GstVideoFrame frame;
};

struct ShownPicture {
    ShownPicture() {
        // The shown picture is BGRA at the shown size, mapped for writing as both paths draw into
        // it.
        gst_video_info_set_format(&info, GST_VIDEO_FORMAT_BGRA, kShownWidth, kShownHeight);
        buffer = gst_buffer_new_allocate(nullptr, GST_VIDEO_INFO_SIZE(&info), nullptr);
        gst_video_frame_map(&frame, &info, buffer, GST_MAP_READWRITE);
    }
    ~ShownPicture() {
        gst_video_frame_unmap(&frame);
        gst_buffer_unref(buffer);
    }
    GstVideoInfo info;
    GstBuffer* buffer;
    GstVideoFrame frame;
};

// threads goes to ShownPictureMaker, and converterFor gives the converter set up for this decoded
// format and size.
void BM_Converter(benchmark::State& state, GstVideoFormat format, int width, int height,
                  unsigned threads) {
    DecodedFrame decoded(format, width, height);
    ShownPicture shown;
    frame_source::ShownPictureMaker maker(threads);
    GstVideoConverter* converter = maker.converterFor(decoded.info);
    for (auto _ : state) {
        gst_video_converter_frame(converter, &decoded.frame, &shown.frame);
        // Without ClobberMemory the writes to the shown picture could be dropped as never read.
        benchmark::ClobberMemory();
    }
}

void BM_Kernel(benchmark::State& state, GstVideoFormat format, int width, int height) {
    DecodedFrame decoded(format, width, height);
    ShownPicture shown;
    const frame_source::Yuv420Frame frame = frame_source::yuv420Of(decoded.frame);
    const frame_source::BgraPicture picture = frame_source::bgraOf(shown.frame);
    // The placement comes from the decoded size, so the kernel fits the frame into the shown size
    // as the converter does.
    const frame_source::Placement place = frame_source::placeInShown(width, height);
    for (auto _ : state) {
        // Each iteration redraws the whole picture with the same coefficients, on the calling
        // thread only.
        frame_source::drawYuv420(frame, {0.2126, 0.0722, false}, place, picture);
        benchmark::ClobberMemory();
    }
}

// BENCHMARK_CAPTURE appends the label to the function's name, as in
// BM_Converter/i420_1080p_1thread; the two-thread converter is run only for I420 at 1080p.
BENCHMARK_CAPTURE(BM_Converter, i420_1080p_1thread, GST_VIDEO_FORMAT_I420, 1920, 1080, 1u)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Converter, i420_1080p_2threads, GST_VIDEO_FORMAT_I420, 1920, 1080, 2u)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Kernel, i420_1080p, GST_VIDEO_FORMAT_I420, 1920, 1080)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Converter, nv12_1080p_1thread, GST_VIDEO_FORMAT_NV12, 1920, 1080, 1u)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Kernel, nv12_1080p, GST_VIDEO_FORMAT_NV12, 1920, 1080)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Converter, i420_720p_1thread, GST_VIDEO_FORMAT_I420, 1280, 720, 1u)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Kernel, i420_720p, GST_VIDEO_FORMAT_I420, 1280, 720)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Converter, i420_640x480_1thread, GST_VIDEO_FORMAT_I420, 640, 480, 1u)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Kernel, i420_640x480, GST_VIDEO_FORMAT_I420, 640, 480)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

// BENCHMARK_MAIN defines main, which parses the flags and runs every benchmark registered above.
BENCHMARK_MAIN();
