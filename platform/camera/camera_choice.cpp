#include "platform/api/camera_choice.h"

#include "platform/camera/camera_source.h"

void useCameraSource(const char* sourceDescription) {
    platform::cameraChoice() = {platform::CameraChoice::Cameras::kDescribedSource,
                                sourceDescription};
}
