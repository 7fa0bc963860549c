#pragma once

// Inside the platform layer only: the source element that a capture driver
// index stands for.

#include <string>

typedef struct _GstElement GstElement;

namespace platform {

// What driver 0 stands for: the machine's cameras in the device monitor's
// order, one source described as a GStreamer bin, or nothing at all.
struct CameraChoice {
    enum class Cameras { kSystem, kDescribedSource, kNone };
    Cameras cameras = Cameras::kSystem;
    std::string sourceDescription;
};

CameraChoice& cameraChoice();

// A new, floating source element for the camera `driver`, counted from 0 in
// the order GStreamer's device monitor lists cameras; nullptr when there is
// no such camera.
GstElement* makeCameraSource(int driver);

}  // namespace platform
