/*
 * Describes a mapped GStreamer frame's planes as plain views that point into the frame's memory,
 * so they hold only while it stays mapped: yuv420Of reads a 4:2:0 frame's luma and chroma, and
 * bgraOf reads plane 0 as a writable picture.
 */
#include "source/internal/yuv420_frame_view.h"

#include <cstdint>

namespace frame_source {

Yuv420Frame yuv420Of(const GstVideoFrame& frame) {
    // With two planes, plane 1 holds blue and red in turn, so red is one byte past blue with a
    // step of 2; otherwise red is plane 2 with step 1, using plane 1's stride.
    const bool interleaved = GST_VIDEO_FRAME_N_PLANES(&frame) == 2;
    const auto* blue = static_cast<const std::uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(&frame, 1));
    return {GST_VIDEO_FRAME_WIDTH(&frame),
            GST_VIDEO_FRAME_HEIGHT(&frame),
            static_cast<const std::uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(&frame, 0)),
            GST_VIDEO_FRAME_PLANE_STRIDE(&frame, 0),
            blue,
            interleaved ? blue + 1
                        : static_cast<const std::uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(&frame, 2)),
            GST_VIDEO_FRAME_PLANE_STRIDE(&frame, 1),
            interleaved ? 2 : 1};
}

BgraPicture bgraOf(GstVideoFrame& frame) {
    return {static_cast<std::uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(&frame, 0)),
            GST_VIDEO_FRAME_WIDTH(&frame), GST_VIDEO_FRAME_HEIGHT(&frame),
            GST_VIDEO_FRAME_PLANE_STRIDE(&frame, 0)};
}

}  // namespace frame_source
