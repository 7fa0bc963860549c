/*
 * Writes one line per camera to the given stream, numbered by its place in the list, so the number
 * printed is the one --camera takes; a device path and the offered sizes follow the name.
 */
#include "ui/camera_listing.h"

#include <string>

void printCameras(std::FILE* stream, const std::vector<frame_source::CameraListing>& cameras) {
    for (size_t index = 0; index < cameras.size(); ++index) {
        const frame_source::CameraListing& camera = cameras[index];
        std::string line = std::to_string(index) + ": " + camera.name;
        if (!camera.devicePath.empty()) {
            line += " (" + camera.devicePath + ")";
        }
        line += ":";
        for (const frame_source::CameraSize& size : camera.sizes) {
            line += " " + std::to_string(size.width) + "x" + std::to_string(size.height);
        }
        std::fprintf(stream, "%s\n", line.c_str());
    }
}
