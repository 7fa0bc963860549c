#pragma once

// For tests only: a machine without cameras, whatever it has.

namespace platform::testing {

// Driver 0 finds no camera.
void useNoCamera();
// Driver 0 is the first camera of the machine again.
void useSystemCameras();

}  // namespace platform::testing
