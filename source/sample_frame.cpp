#include "source/internal/sample_frame.h"

#include <gst/gst.h>
#include <gst/video/video.h>

#include "source/internal/shown_placement.h"

namespace frame_source {
namespace {

constexpr guint kOpaqueBlack = 0xff000000;

PixelView viewOf(const GstVideoFrame& frame) {
    return {static_cast<const std::uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(&frame, 0)),
            GST_VIDEO_FRAME_WIDTH(&frame), GST_VIDEO_FRAME_HEIGHT(&frame),
            GST_VIDEO_FRAME_PLANE_STRIDE(&frame, 0)};
}

GstVideoInfo shownInfo() {
    GstVideoInfo info;
    gst_video_info_set_format(&info, GST_VIDEO_FORMAT_BGRA, kShownWidth, kShownHeight);
    return info;
}

// The sample's frame, and the shown picture made from it unless the frame
// is that picture already.
class SampleFrame : public Frame {
  public:
    SampleFrame(GstSample* sample, const GstVideoFrame& full, GstBuffer* shownBuffer,
                const GstVideoFrame& shown, std::optional<double> seconds, long number)
        : Frame(viewOf(shownBuffer != nullptr ? shown : full), viewOf(full), seconds, number),
          sample_(gst_sample_ref(sample)),
          full_(full),
          shownBuffer_(shownBuffer),
          shown_(shown) {}

    ~SampleFrame() override {
        if (shownBuffer_ != nullptr) {
            gst_video_frame_unmap(&shown_);
            gst_buffer_unref(shownBuffer_);
        }
        gst_video_frame_unmap(&full_);
        gst_sample_unref(sample_);
    }

  private:
    GstSample* sample_;
    GstVideoFrame full_;
    GstBuffer* shownBuffer_;
    GstVideoFrame shown_;
};

bool isShownAlready(const GstVideoFrame& frame) {
    return GST_VIDEO_FRAME_WIDTH(&frame) == kShownWidth &&
           GST_VIDEO_FRAME_HEIGHT(&frame) == kShownHeight;
}

}  // namespace

ShownPictureMaker::~ShownPictureMaker() {
    if (converter_ != nullptr) {
        gst_video_converter_free(converter_);
    }
    // Buffers still held by frames are freed when those frames go.
    if (pool_ != nullptr) {
        gst_buffer_pool_set_active(pool_, FALSE);
        gst_object_unref(pool_);
    }
}

GstBuffer* ShownPictureMaker::shownBuffer() {
    if (pool_ == nullptr) {
        const GstVideoInfo info = shownInfo();
        GstCaps* caps = gst_video_info_to_caps(&info);
        pool_ = gst_buffer_pool_new();
        GstStructure* config = gst_buffer_pool_get_config(pool_);
        gst_buffer_pool_config_set_params(config, caps, GST_VIDEO_INFO_SIZE(&info), 0, 0);
        gst_caps_unref(caps);
        if (!gst_buffer_pool_set_config(pool_, config) ||
            !gst_buffer_pool_set_active(pool_, TRUE)) {
            gst_object_unref(pool_);
            pool_ = nullptr;
            return nullptr;
        }
    }
    GstBuffer* buffer = nullptr;
    return gst_buffer_pool_acquire_buffer(pool_, &buffer, nullptr) == GST_FLOW_OK ? buffer
                                                                                  : nullptr;
}

GstVideoConverter* ShownPictureMaker::converterFor(int width, int height) {
    if (converter_ != nullptr && width == width_ && height == height_) {
        return converter_;
    }
    if (converter_ != nullptr) {
        gst_video_converter_free(converter_);
    }
    GstVideoInfo from;
    gst_video_info_set_format(&from, GST_VIDEO_FORMAT_BGRA, static_cast<guint>(width),
                              static_cast<guint>(height));
    GstVideoInfo to = shownInfo();
    const Placement place = placeInShown(width, height);
    // Bilinear over two taps, as videoscale scales by default: its fast path.
    GstStructure* config = gst_structure_new(
        "GstVideoConverter", GST_VIDEO_CONVERTER_OPT_DEST_X, G_TYPE_INT, place.x,
        GST_VIDEO_CONVERTER_OPT_DEST_Y, G_TYPE_INT, place.y, GST_VIDEO_CONVERTER_OPT_DEST_WIDTH,
        G_TYPE_INT, place.width, GST_VIDEO_CONVERTER_OPT_DEST_HEIGHT, G_TYPE_INT, place.height,
        GST_VIDEO_CONVERTER_OPT_FILL_BORDER, G_TYPE_BOOLEAN, TRUE,
        GST_VIDEO_CONVERTER_OPT_BORDER_ARGB, G_TYPE_UINT, kOpaqueBlack,
        GST_VIDEO_CONVERTER_OPT_RESAMPLER_METHOD, GST_TYPE_VIDEO_RESAMPLER_METHOD,
        GST_VIDEO_RESAMPLER_METHOD_LINEAR, GST_VIDEO_CONVERTER_OPT_RESAMPLER_TAPS, G_TYPE_UINT, 2u,
        GST_VIDEO_CONVERTER_OPT_DITHER_METHOD, GST_TYPE_VIDEO_DITHER_METHOD, GST_VIDEO_DITHER_NONE,
        nullptr);
    converter_ = gst_video_converter_new(&from, &to, config);
    width_ = width;
    height_ = height;
    return converter_;
}

FramePtr makeSampleFrame(GstSample* sample, ShownPictureMaker& maker, std::optional<double> seconds,
                         long number, double* framesPerSecond) {
    GstVideoInfo info;
    if (!gst_video_info_from_caps(&info, gst_sample_get_caps(sample))) {
        return nullptr;
    }
    *framesPerSecond =
        info.fps_n > 0 && info.fps_d > 0 ? static_cast<double>(info.fps_n) / info.fps_d : 0;
    GstVideoFrame full;
    if (!gst_video_frame_map(&full, &info, gst_sample_get_buffer(sample), GST_MAP_READ)) {
        return nullptr;
    }
    GstVideoFrame shown{};
    GstBuffer* shownBuffer = nullptr;
    if (!isShownAlready(full)) {
        GstVideoConverter* converter =
            maker.converterFor(GST_VIDEO_FRAME_WIDTH(&full), GST_VIDEO_FRAME_HEIGHT(&full));
        GstVideoInfo to = shownInfo();
        shownBuffer = maker.shownBuffer();
        if (converter == nullptr || shownBuffer == nullptr ||
            !gst_video_frame_map(&shown, &to, shownBuffer, GST_MAP_READWRITE)) {
            if (shownBuffer != nullptr) {
                gst_buffer_unref(shownBuffer);
            }
            gst_video_frame_unmap(&full);
            return nullptr;
        }
        gst_video_converter_frame(converter, &full, &shown);
    }
    return std::make_shared<SampleFrame>(sample, full, shownBuffer, shown, seconds, number);
}

}  // namespace frame_source
