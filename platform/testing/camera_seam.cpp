/*
 * Switches the chosen frame source between none and camera 0 for tests.
 */
#include "platform/testing/camera_seam.h"

#include "platform/camera/camera_choice.h"

namespace platform::testing {

void useNoCamera() {
    chosenSource() = frame_source::SourceName();
}

void useSystemCameras() {
    chosenSource() = frame_source::SourceName::camera(0);
}

}  // namespace platform::testing
