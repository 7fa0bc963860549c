#pragma once

// Inside the frame source library and its tests only: the planes of a
// mapped GStreamer frame as the shown picture's kernel reads and writes
// them.

#include <gst/video/video.h>

#include "source/internal/yuv420_picture.h"

namespace frame_source {

// An I420 or NV12 frame, mapped for reading.
Yuv420Frame yuv420Of(const GstVideoFrame& frame);
// A BGRA frame, mapped for writing.
BgraPicture bgraOf(GstVideoFrame& frame);

}  // namespace frame_source
