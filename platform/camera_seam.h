#pragma once

// For tests only: what driver 0 stands for. Nothing in the program calls
// these, so the program always uses the first camera of the machine.

#include <string>

namespace platform::testing {

// Driver 0 becomes the GStreamer source described, e.g.
// "videotestsrc pattern=ball ! video/x-raw,width=320,height=240".
void useCameraSource(const std::string& sourceDescription);
// Driver 0 finds no camera.
void useNoCamera();
// Driver 0 is the first camera of the machine again.
void useSystemCameras();

}  // namespace platform::testing
