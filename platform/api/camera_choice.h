#pragma once

// Which camera the capture windows connect to. Without a call here, driver
// 0 is the first camera of the machine. Free of Qt.

#include <string>
#include <vector>

struct CameraSize {
    int width;
    int height;
};

// One of the machine's cameras.
struct CameraListing {
    std::string name;
    // The device node, e.g. "/dev/video0"; empty when the camera has none.
    std::string devicePath;
    // The sizes it offers, each once, smallest first.
    std::vector<CameraSize> sizes;
};

// The cameras present now, in the order that useCamera counts them.
std::vector<CameraListing> listCameras();

// Driver 0 becomes the camera `index` of listCameras().
void useCamera(int index);
// Driver 0 becomes the camera whose device node is `devicePath`.
void useCameraDevice(const char* devicePath);
// Driver 0 becomes the network camera or recording at `uri`: rtsp://,
// http(s)://, file:// or a file path.
void useCameraUri(const char* uri);

// Driver 0 becomes the GStreamer source described, e.g.
// "videotestsrc pattern=ball ! video/x-raw,width=320,height=240", for a
// program that shows a scene of its own in place of a camera.
void useCameraSource(const char* sourceDescription);
