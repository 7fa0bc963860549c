#pragma once

// Inside the frame source library only: GStreamer started once per process,
// by whichever source is opened first.

#include <gst/gst.h>

#include <string>

// What the frame source library does, for GST_DEBUG=brelk:5.
GST_DEBUG_CATEGORY_EXTERN(brelk_debug);
#define GST_CAT_DEFAULT brelk_debug

namespace frame_source {

// True once GStreamer runs; otherwise false with the reason in `problem`.
bool gstreamerStarted(std::string* problem);

}  // namespace frame_source
