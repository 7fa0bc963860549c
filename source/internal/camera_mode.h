#pragma once

// Inside the frame source library only: which of the modes a camera offers it runs
// at, so that its picture fills the capture window instead of showing a
// corner of a large frame.

#include <optional>
#include <string>

typedef struct _GstCaps GstCaps;

namespace frame_source {

// One fixed mode: JPEG or raw video in `format` (e.g. "YUY2"), a size, and
// frames a second as a fraction; 0/1 when the camera gives no rate.
struct CameraMode {
    bool jpeg = false;
    std::string format;
    int width = 0;
    int height = 0;
    int framesNumerator = 0;
    int framesDenominator = 1;

    bool operator==(const CameraMode& other) const;
};

// From the caps a camera offers: 640x480 when it has that size, else the
// smallest size that covers 600x480, else the largest; at that size raw video
// when it reaches 15 frames a second, else JPEG; at the highest frame rate up
// to 30 a second. Nothing when the caps name no fixed raw or JPEG size.
std::optional<CameraMode> chooseCameraMode(const GstCaps* offered);

// The mode as fixed caps, e.g. "video/x-raw,format=YUY2,width=640,...".
std::string capsOf(const CameraMode& mode);

}  // namespace frame_source
