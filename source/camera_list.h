#pragma once

// The machine's cameras, as GStreamer's device monitor finds them (V4L2 or
// PipeWire). Free of Qt and GStreamer.

#include <string>
#include <vector>

namespace frame_source {

struct CameraSize {
    int width;
    int height;
};

struct CameraListing {
    std::string name;
    // The device node, e.g. "/dev/video0"; empty when the camera has none.
    std::string devicePath;
    // The sizes it offers, each once, smallest first.
    std::vector<CameraSize> sizes;
};

// The cameras present now, in the order SourceName::camera counts them.
std::vector<CameraListing> listCameras();

}  // namespace frame_source
