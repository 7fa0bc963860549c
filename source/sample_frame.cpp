#include "source/internal/sample_frame.h"

#include <gst/gst.h>

#include <mutex>

#include "source/internal/shown_placement.h"
#include "source/internal/yuv420_frame_view.h"
#include "source/internal/yuv420_picture.h"

namespace frame_source {
namespace {

constexpr guint kOpaqueBlack = 0xff000000;

PixelView viewOf(const GstVideoFrame& frame) {
    return {static_cast<const std::uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(&frame, 0)),
            GST_VIDEO_FRAME_WIDTH(&frame), GST_VIDEO_FRAME_HEIGHT(&frame),
            GST_VIDEO_FRAME_PLANE_STRIDE(&frame, 0)};
}

// A picture of the frame `from` describes: blue, green, red and a fourth
// byte, the frame store's order. Asking for alpha has the converter write
// 0xff there, where the fourth byte of a format without alpha may hold
// anything. The converter changes neither frame rate nor interlacing.
GstVideoInfo pictureInfo(const GstVideoInfo& from, int width, int height) {
    GstVideoInfo info;
    gst_video_info_set_interlaced_format(&info, GST_VIDEO_FORMAT_BGRA,
                                         GST_VIDEO_INFO_INTERLACE_MODE(&from),
                                         static_cast<guint>(width), static_cast<guint>(height));
    GST_VIDEO_INFO_FPS_N(&info) = GST_VIDEO_INFO_FPS_N(&from);
    GST_VIDEO_INFO_FPS_D(&info) = GST_VIDEO_INFO_FPS_D(&from);
    return info;
}

PixelSize squareSizeOf(const GstVideoInfo& info) {
    return squarePixelSize(GST_VIDEO_INFO_WIDTH(&info), GST_VIDEO_INFO_HEIGHT(&info),
                           GST_VIDEO_INFO_PAR_N(&info), GST_VIDEO_INFO_PAR_D(&info));
}

bool isShownSize(const GstVideoInfo& info) {
    const PixelSize square = squareSizeOf(info);
    return square.width == kShownWidth && square.height == kShownHeight &&
           GST_VIDEO_INFO_WIDTH(&info) == kShownWidth &&
           GST_VIDEO_INFO_HEIGHT(&info) == kShownHeight;
}

// Bilinear over two taps, videoscale's default and the resampler's fast
// path, with no dithering. `chroma` says whether the colour planes are
// filtered when brought to the picture's resolution; skipping that costs a
// third of the shown picture's time, and scaling down blurs the colours as
// much anyway.
GstVideoConverter* converterInto(const GstVideoInfo& from, const GstVideoInfo& to,
                                 const Placement& place, GstVideoChromaMode chroma,
                                 unsigned threads) {
    GstStructure* options = gst_structure_new(
        "GstVideoConverter", GST_VIDEO_CONVERTER_OPT_DEST_X, G_TYPE_INT, place.x,
        GST_VIDEO_CONVERTER_OPT_DEST_Y, G_TYPE_INT, place.y, GST_VIDEO_CONVERTER_OPT_DEST_WIDTH,
        G_TYPE_INT, place.width, GST_VIDEO_CONVERTER_OPT_DEST_HEIGHT, G_TYPE_INT, place.height,
        GST_VIDEO_CONVERTER_OPT_FILL_BORDER, G_TYPE_BOOLEAN, TRUE,
        GST_VIDEO_CONVERTER_OPT_BORDER_ARGB, G_TYPE_UINT, kOpaqueBlack,
        GST_VIDEO_CONVERTER_OPT_RESAMPLER_METHOD, GST_TYPE_VIDEO_RESAMPLER_METHOD,
        GST_VIDEO_RESAMPLER_METHOD_LINEAR, GST_VIDEO_CONVERTER_OPT_RESAMPLER_TAPS, G_TYPE_UINT, 2u,
        GST_VIDEO_CONVERTER_OPT_DITHER_METHOD, GST_TYPE_VIDEO_DITHER_METHOD, GST_VIDEO_DITHER_NONE,
        GST_VIDEO_CONVERTER_OPT_CHROMA_MODE, GST_TYPE_VIDEO_CHROMA_MODE, chroma,
        GST_VIDEO_CONVERTER_OPT_THREADS, G_TYPE_UINT, threads, nullptr);
    return gst_video_converter_new(&from, &to, options);
}

// Maps `decoded`, a frame of `from`, and `picture` to draw one into the
// other; false when either cannot be mapped.
template <typename Draw>
bool drawMapped(const GstVideoInfo& from, GstBuffer* decoded, const GstVideoInfo& to,
                GstBuffer* picture, GstVideoFrame* mappedPicture, Draw draw) {
    GstVideoFrame source;
    if (!gst_video_frame_map(&source, &from, decoded, GST_MAP_READ)) {
        return false;
    }
    const bool mapped = gst_video_frame_map(mappedPicture, &to, picture, GST_MAP_READWRITE);
    if (mapped) {
        draw(&source, mappedPicture);
    }
    gst_video_frame_unmap(&source);
    return mapped;
}

bool convert(GstVideoConverter* converter, const GstVideoInfo& from, GstBuffer* decoded,
             const GstVideoInfo& to, GstBuffer* picture, GstVideoFrame* mappedPicture) {
    return drawMapped(from, decoded, to, picture, mappedPicture,
                      [converter](GstVideoFrame* source, GstVideoFrame* target) {
                          gst_video_converter_frame(converter, source, target);
                      });
}

// The frames whose shown picture the library's own kernel draws faster
// than the converter: progressive 8-bit 4:2:0 of a known YUV matrix.
bool isDrawnByKernel(const GstVideoInfo& info, YuvMatrix* matrix) {
    const GstVideoFormat format = GST_VIDEO_INFO_FORMAT(&info);
    if ((format != GST_VIDEO_FORMAT_I420 && format != GST_VIDEO_FORMAT_NV12) ||
        GST_VIDEO_INFO_IS_INTERLACED(&info) ||
        !gst_video_color_matrix_get_Kr_Kb(info.colorimetry.matrix, &matrix->kr, &matrix->kb)) {
        return false;
    }
    matrix->fullRange = info.colorimetry.range != GST_VIDEO_COLOR_RANGE_16_235;
    return true;
}

// The decoder's frame, and its shown picture: a picture made from it, or
// the frame itself where it is that picture already.
class SampleFrame : public Frame {
  public:
    SampleFrame(GstBuffer* decoded, const GstVideoInfo& info, const GstVideoFrame& shown,
                std::optional<double> seconds, long number)
        : Frame(viewOf(shown), seconds, number),
          decoded_(gst_buffer_ref(decoded)),
          info_(info),
          shown_(shown) {}

    ~SampleFrame() override {
        if (fullBuffer_ != nullptr) {
            gst_video_frame_unmap(&fullMapped_);
            gst_buffer_unref(fullBuffer_);
        }
        gst_video_frame_unmap(&shown_);
        gst_buffer_unref(decoded_);
    }

    const PixelView& full() const override {
        std::call_once(fullMade_, [this] { full_ = makeFull(); });
        return full_;
    }

  private:
    // The shown picture stands in for a full picture that cannot be made,
    // which only memory running out would cause.
    PixelView makeFull() const {
        if (isShownSize(info_)) {
            return shown();
        }
        const PixelSize size = squareSizeOf(info_);
        const GstVideoInfo to = pictureInfo(info_, size.width, size.height);
        GstVideoConverter* converter = converterInto(info_, to, {0, 0, size.width, size.height},
                                                     GST_VIDEO_CHROMA_MODE_FULL, 1);
        GstBuffer* buffer = gst_buffer_new_allocate(nullptr, GST_VIDEO_INFO_SIZE(&to), nullptr);
        const bool made = converter != nullptr && buffer != nullptr &&
                          convert(converter, info_, decoded_, to, buffer, &fullMapped_);
        if (converter != nullptr) {
            gst_video_converter_free(converter);
        }
        if (!made) {
            if (buffer != nullptr) {
                gst_buffer_unref(buffer);
            }
            return shown();
        }
        fullBuffer_ = buffer;
        return viewOf(fullMapped_);
    }

    GstBuffer* decoded_;
    GstVideoInfo info_;
    GstVideoFrame shown_;
    mutable std::once_flag fullMade_;
    mutable PixelView full_{};
    mutable GstBuffer* fullBuffer_ = nullptr;
    mutable GstVideoFrame fullMapped_{};
};

bool isShownAlready(const GstVideoInfo& info) {
    return GST_VIDEO_INFO_FORMAT(&info) == GST_VIDEO_FORMAT_BGRA && isShownSize(info);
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
        GstVideoInfo info;
        gst_video_info_set_format(&info, GST_VIDEO_FORMAT_BGRA, kShownWidth, kShownHeight);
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

GstVideoConverter* ShownPictureMaker::converterFor(const GstVideoInfo& from) {
    if (converter_ != nullptr && gst_video_info_is_equal(&from, &from_)) {
        return converter_;
    }
    if (converter_ != nullptr) {
        gst_video_converter_free(converter_);
    }
    const PixelSize square = squareSizeOf(from);
    converter_ = converterInto(from, pictureInfo(from, kShownWidth, kShownHeight),
                               placeInShown(square.width, square.height),
                               GST_VIDEO_CHROMA_MODE_NONE, threads_);
    from_ = from;
    return converter_;
}

namespace {

// Draws the shown picture of `decoded` into `picture`; false when it
// cannot be made.
bool makeShown(ShownPictureMaker& maker, const GstVideoInfo& info, GstBuffer* decoded,
               GstBuffer* picture, GstVideoFrame* shown) {
    const GstVideoInfo to = pictureInfo(info, kShownWidth, kShownHeight);
    const PixelSize square = squareSizeOf(info);
    const Placement place = placeInShown(square.width, square.height);
    YuvMatrix matrix{};
    if (isDrawnByKernel(info, &matrix)) {
        return drawMapped(info, decoded, to, picture, shown,
                          [&](GstVideoFrame* source, GstVideoFrame* target) {
                              drawYuv420(yuv420Of(*source), matrix, place, bgraOf(*target));
                          });
    }
    GstVideoConverter* converter = maker.converterFor(info);
    return converter != nullptr && convert(converter, info, decoded, to, picture, shown);
}

}  // namespace

FramePtr makeSampleFrame(GstSample* sample, ShownPictureMaker& maker, std::optional<double> seconds,
                         long number, double* framesPerSecond) {
    GstVideoInfo info;
    if (!gst_video_info_from_caps(&info, gst_sample_get_caps(sample))) {
        return nullptr;
    }
    *framesPerSecond =
        info.fps_n > 0 && info.fps_d > 0 ? static_cast<double>(info.fps_n) / info.fps_d : 0;
    GstBuffer* decoded = gst_sample_get_buffer(sample);
    GstVideoFrame shown;
    if (isShownAlready(info)) {
        if (!gst_video_frame_map(&shown, &info, decoded, GST_MAP_READ)) {
            return nullptr;
        }
        return std::make_shared<SampleFrame>(decoded, info, shown, seconds, number);
    }
    GstBuffer* shownBuffer = maker.shownBuffer();
    const bool made =
        shownBuffer != nullptr && makeShown(maker, info, decoded, shownBuffer, &shown);
    if (shownBuffer != nullptr) {
        // The mapped picture holds a reference of its own.
        gst_buffer_unref(shownBuffer);
    }
    if (!made) {
        return nullptr;
    }
    return std::make_shared<SampleFrame>(decoded, info, shown, seconds, number);
}

}  // namespace frame_source
