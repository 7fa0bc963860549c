#include "platform/api/camera_choice.h"

#include "platform/camera/camera_source.h"

void useCamera(int index) {
    platform::cameraChoice() = {};
    platform::cameraChoice().firstCamera = index;
}

void useCameraDevice(const char* devicePath) {
    platform::cameraChoice() = {};
    platform::cameraChoice().cameras = platform::CameraChoice::Cameras::kDevice;
    platform::cameraChoice().devicePath = devicePath;
}
