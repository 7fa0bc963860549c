#include "source/described_source.h"

#include "platform/api/camera_choice.h"
#include "platform/camera/camera_choice.h"

// Apart from the other choices, so that a program that never names a source
// of its own does not hold a way to put one in place of the camera.
void useCameraSource(const char* sourceDescription) {
    platform::chosenSource() = frame_source::describedSource(sourceDescription);
}
