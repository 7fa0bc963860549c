#pragma once

// brelk --list-cameras: the machine's cameras, one a line.

#include <cstdio>
#include <vector>

#include "source/camera_list.h"

// "0: HD Webcam (/dev/video0): 320x240 640x480 1280x720", the device in
// brackets only when there is one; nothing at all without a camera.
void printCameras(std::FILE* stream, const std::vector<frame_source::CameraListing>& cameras);
