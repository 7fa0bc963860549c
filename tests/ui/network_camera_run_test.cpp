// The program on an RTSP camera of the test's own on 127.0.0.1.

#include <chrono>

#include "camera_uri_run.h"
#include "rtsp_test_server.h"

namespace {

TEST_F(CameraUriRun, NetworkCameraSwitchedOffAndOnIsTakenUpAgain) {
    RtspTestServer camera;
    ASSERT_TRUE(camera.start(0xdc1e1e));
    runOn(camera.uri(), [&] {
        // JPEG and its colour range over RTP move the colour by a dozen steps.
        ASSERT_TRUE(tickUntil([] { return wholePictureIs(0xdc1e1e, 24); }, std::chrono::seconds(5)))
            << "the camera's picture does not fill the main window";
        camera.stop();
        ticks(25);
        EXPECT_TRUE(wholePictureIs(0xdc1e1e, 24)) << "the last picture stays while it is away";
        ASSERT_TRUE(camera.start(0x1e1edc));
        EXPECT_TRUE(
            tickUntil([] { return wholePictureIs(0x1e1edc, 24); }, std::chrono::seconds(15)))
            << "the camera was not taken up again";
    });
    EXPECT_TRUE(messageBoxes_->shown().empty());
}

}  // namespace
