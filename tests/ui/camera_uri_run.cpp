/*
 * Runs the program on a source given as a URI and ticks until a test's condition holds.
 * wholePictureIs compares the frame the program last stored with a single colour.
 */
#include "camera_uri_run.h"

#include <cstdlib>

#include "analysis/frame_store.h"
#include "tests/support/repeat_until.h"

bool CameraUriRun::runOn(const std::string& uri, const std::function<void()>& scenario) {
    return start(
        frame_source::SourceName::uri(uri),
        [this] {
            // The run is ready either way: a source that opens shows the analysis window, and one
            // that does not brings up a box.
            return (analysis() != nullptr && analysis()->isVisible()) ||
                   !messageBoxes_->shown().empty();
        },
        scenario);
}

bool CameraUriRun::tickUntil(const std::function<bool()>& condition, std::chrono::seconds limit) {
    return repeatUntil(
        [&] {
            tick();
            return condition();
        },
        limit);
}

// rgb is split low byte first, so 0x204080 gives 0x80, 0x40 and 0x20 for bytes 0, 1 and 2 of each
// pixel. Any further byte of a pixel is not compared, and the first value off by more than
// tolerance ends the check.
bool wholePictureIs(unsigned rgb, int tolerance) {
    const int colour[3] = {static_cast<int>(rgb & 0xff), static_cast<int>((rgb >> 8) & 0xff),
                           static_cast<int>((rgb >> 16) & 0xff)};
    for (int i = 0; i < kFrameBytes; i += kBytesPerPixel) {
        for (int c = 0; c < 3; ++c) {
            if (std::abs(rawImage[i + c] - colour[c]) > tolerance) {
                return false;
            }
        }
    }
    return true;
}
