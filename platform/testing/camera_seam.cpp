#include "platform/testing/camera_seam.h"

#include "platform/camera/camera_source.h"

namespace platform::testing {

void useNoCamera() {
    cameraChoice() = {};
    cameraChoice().cameras = CameraChoice::Cameras::kNone;
}

void useSystemCameras() {
    cameraChoice() = {};
}

}  // namespace platform::testing
