/*
 * Keeps the one source that capture driver 0 stands for, replaced whole by useCamera,
 * useCameraDevice and useCameraUri, and maps each driver index onto it; listCameras copies the
 * frame source's camera list into the API's own types.
 */
#include "platform/api/camera_choice.h"

#include "platform/camera/camera_choice.h"
#include "source/camera_list.h"

namespace platform {

frame_source::SourceName& chosenSource() {
    static frame_source::SourceName source = frame_source::SourceName::camera(0);
    return source;
}

frame_source::SourceName sourceOfDriver(int driver) {
    const frame_source::SourceName& chosen = chosenSource();
    // With camera 2 chosen, driver 1 is camera 3; a device node or URI has no neighbours, so only
    // driver 0 gets it and the rest get an empty name.
    if (chosen.kind() == frame_source::SourceKind::kCameraIndex && driver >= 0) {
        return frame_source::SourceName::camera(chosen.cameraIndex() + driver);
    }
    return driver == 0 ? chosen : frame_source::SourceName();
}

}  // namespace platform

std::vector<CameraListing> listCameras() {
    std::vector<CameraListing> listing;
    for (const frame_source::CameraListing& camera : frame_source::listCameras()) {
        std::vector<CameraSize> sizes;
        for (const frame_source::CameraSize& size : camera.sizes) {
            sizes.push_back({size.width, size.height});
        }
        listing.push_back({camera.name, camera.devicePath, sizes});
    }
    return listing;
}

void useCamera(int index) {
    platform::chosenSource() = frame_source::SourceName::camera(index);
}

void useCameraDevice(const char* devicePath) {
    platform::chosenSource() = frame_source::SourceName::deviceNode(devicePath);
}

void useCameraUri(const char* uri) {
    platform::chosenSource() = frame_source::SourceName::uri(uri);
}
