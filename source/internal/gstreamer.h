#pragma once

// Inside the frame source library only: GStreamer started once per process,
// by whichever source is opened first.

#include <string>

namespace frame_source {

// True once GStreamer runs; otherwise false with the reason in `problem`.
bool gstreamerStarted(std::string* problem);

}  // namespace frame_source
