// The program on a recording, and on sources that do not open.

#include "camera_uri_run.h"

#include <QFile>
#include <chrono>
#include <functional>
#include <string>

#include "mjpeg_test_server.h"
#include "test_camera_server.h"
#include "tests/scan/test_recordings.h"

namespace {

TEST_F(CameraUriRun, RecordingFillsThePictureAndItsLastFrameStaysAtItsEnd) {
    // A camera's 640 x 480, as raw pixels so that they come back exactly.
    const std::string recording = inFolder("scene.avi");
    makeRecording(
        "videotestsrc pattern=solid-color foreground-color=0xff204080 num-buffers=25 ! "
        "video/x-raw,format=BGRx,width=640,height=480,framerate=25/1 ! avimux",
        recording);
    runOn(recording, [&] {
        tick();
        EXPECT_TRUE(wholePictureIs(0x204080, 0)) << "the scene does not fill the picture";
        // A second of recording, and as long again for a restart that must not come.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (std::chrono::steady_clock::now() < end) {
            tick();
        }
        EXPECT_TRUE(wholePictureIs(0x204080, 0));
        EXPECT_TRUE(mainWindow()->isVisible());
    });
    EXPECT_TRUE(messageBoxes_->shown().empty());
}

// A camera switched on after the program started is taken up every two
// seconds until it answers, and the program goes on as it would have at its
// start.
TEST_F(CameraUriRun, ACameraThatAnswersOnlyLaterIsTakenUpThen) {
    MjpegTestServer camera;
    ASSERT_TRUE(camera.start(0x2040c0));
    camera.stop();
    const bool connected = runOn(camera.uri(), [&] {
        EXPECT_TRUE(mainWindow()->retrying());
        ASSERT_TRUE(camera.start(0x2040c0));
        EXPECT_TRUE(processEventsUntil(
            [&] { return analysis() != nullptr && analysis()->isVisible(); }, 15000))
            << "the camera was not taken up";
        EXPECT_TRUE(mainWindow()->ticking());
        EXPECT_FALSE(mainWindow()->retrying());
        mainWindow()->stopTicking();
        EXPECT_TRUE(
            tickUntil([] { return wholePictureIs(0x2040c0, 24); }, std::chrono::seconds(5)));
    });
    EXPECT_FALSE(connected);
    EXPECT_EQ(messageBoxes_->shown().size(), 1u);
}

struct UnopenedSource {
    const char* name;
    std::function<std::string(const std::string& folder)> make;
    // What the line on standard error says after the source's name.
    const char* reason;
};

void PrintTo(const UnopenedSource& source, std::ostream* os) {
    *os << source.name;
}

class UnopenedSources : public CameraUriRun,
                        public ::testing::WithParamInterface<UnopenedSource> {};

// Beside the box, one line on standard error says why, naming the source
// without its user and password.
TEST_P(UnopenedSources, SayWebcamNotFoundAndWhy) {
    const std::string uri = GetParam().make(saveFolderPath());
    ::testing::internal::CaptureStderr();
    const bool connected = runOn(uri, [] {});
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(connected);
    ASSERT_EQ(messageBoxes_->shown().size(), 1u);
    EXPECT_EQ(messageBoxes_->shown().front().text, "Webcam not found ");
    const std::string shown = uri.find("u:p@") == std::string::npos
                                  ? uri
                                  : uri.substr(0, uri.find("u:p@")) + uri.substr(uri.find('@') + 1);
    const std::string line = "brelk: " + shown + ": " + GetParam().reason;
    EXPECT_NE(said.find(line), std::string::npos) << said;
    EXPECT_EQ(said.find("brelk: ", said.find(line) + 1), std::string::npos) << said;
}

INSTANTIATE_TEST_SUITE_P(
    Sources, UnopenedSources,
    ::testing::Values(
        UnopenedSource{"RtspCameraOff",
                       [](const std::string&) {
                           return "rtsp://127.0.0.1:" + std::to_string(closedLoopbackPort()) +
                                  "/live";
                       },
                       "connection refused"},
        UnopenedSource{"HttpCameraOff",
                       [](const std::string&) {
                           return "http://u:p@127.0.0.1:" + std::to_string(closedLoopbackPort()) +
                                  "/video.mjpg";
                       },
                       "connection refused"},
        UnopenedSource{"NotAVideo",
                       [](const std::string& folder) {
                           const std::string path = folder + "/notes.mp4";
                           QFile file(QString::fromStdString(path));
                           file.open(QIODevice::WriteOnly);
                           file.write("shopping list\n");
                           return path;
                       },
                       "not a video"},
        UnopenedSource{"OnlyTheFirstHalfOfAQuickTimeFile",
                       [](const std::string& folder) {
                           const std::string whole = folder + "/whole.mov";
                           makeRecording(
                               "videotestsrc num-buffers=25 ! "
                               "video/x-raw,width=320,height=240,framerate=25/1 ! jpegenc ! qtmux",
                               whole);
                           writeFirstHalf(whole, folder + "/half.mov");
                           return folder + "/half.mov";
                       },
                       // Damaged, or no picture in time, as the cut falls.
                       ""}),
    [](const ::testing::TestParamInfo<UnopenedSource>& info) { return info.param.name; });

}  // namespace
