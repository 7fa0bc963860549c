#pragma once

// Inside the platform layer only: the source element that a capture driver
// index stands for.

#include <string>

typedef struct _GstElement GstElement;

namespace platform {

// What driver 0 stands for: the machine's cameras in the device monitor's
// order starting at `firstCamera`, the camera of one device node, a network
// camera or recording by its URI, one source described as a GStreamer bin,
// or nothing at all.
struct CameraChoice {
    enum class Cameras { kSystem, kDevice, kUri, kDescribedSource, kNone };
    Cameras cameras = Cameras::kSystem;
    int firstCamera = 0;
    std::string devicePath;
    std::string uri;
    std::string sourceDescription;
};

CameraChoice& cameraChoice();

// A new, floating source element for the camera `driver`, counted from 0 in
// the order GStreamer's device monitor lists cameras; nullptr when there is
// no such camera.
GstElement* makeCameraSource(int driver);

}  // namespace platform
