#pragma once

// A source described in GStreamer's launch syntax, such as
// "videotestsrc pattern=ball ! video/x-raw,width=320,height=240", for a
// program that shows a scene of its own in place of a camera, and for tests.
// Apart from the other makers of source_name.h, so that a program that never
// names such a source holds no way to put one in place of the camera.

#include <string>

#include "source/source_name.h"

namespace frame_source {

// Live, as a camera: paced by the clock, tried again after it dropped.
SourceName describedSource(const std::string& description);

}  // namespace frame_source
