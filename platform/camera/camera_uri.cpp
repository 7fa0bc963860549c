#include "platform/api/camera_choice.h"
#include "platform/camera/camera_source.h"

void useCameraUri(const char* uri) {
    platform::cameraChoice() = {};
    platform::cameraChoice().cameras = platform::CameraChoice::Cameras::kUri;
    platform::cameraChoice().uri = uri;
}
