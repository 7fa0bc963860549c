#pragma once

// Inside the platform layer only: the source element that a capture driver
// index stands for.

typedef struct _GstElement GstElement;

namespace platform {

// A new, floating source element for the camera `driver`, counted from 0 in
// the order GStreamer's device monitor lists cameras; nullptr when there is
// no such camera.
GstElement* makeCameraSource(int driver);

}  // namespace platform
