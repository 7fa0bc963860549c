// The program on a network camera or a recording, with servers of the
// test's own on 127.0.0.1.

#include <QDir>
#include <QFile>
#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "analysis/frame_store.h"
#include "platform/api/camera_choice.h"
#include "platform/api/window.h"
#include "program_run.h"
#include "rtsp_test_server.h"
#include "tests/scan/test_recordings.h"
#include "ui/win2_dlg.h"

namespace {

class CameraUriRun : public ProgramRun {
  protected:
    BOOL runOn(const std::string& uri, const std::function<void()>& scenario) {
        useCameraUri(uri.c_str());
        return startProgram(
            [this] {
                return IsWindowVisible(analysisWindow.GetSafeHwnd()) != FALSE ||
                       !messageBoxes_->shown().empty();
            },
            scenario);
    }

    // Ticks until `condition` holds, at most `limit` long.
    bool tickUntil(const std::function<bool()>& condition, std::chrono::seconds limit) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            tick();
            if (condition()) {
                return true;
            }
        }
        return false;
    }

    std::string inFolder(const char* name) const { return saveFolderPath() + "/" + name; }
};

// Every pixel read back within `tolerance` of `rgb` (0xRRGGBB).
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
        EXPECT_TRUE(IsWindowVisible(mainWindow()));
    });
    EXPECT_TRUE(messageBoxes_->shown().empty());
}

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

struct UnopenedSource {
    const char* name;
    std::function<std::string(const std::string& folder)> make;
};

void PrintTo(const UnopenedSource& source, std::ostream* os) {
    *os << source.name;
}

class UnopenedSources : public CameraUriRun,
                        public ::testing::WithParamInterface<UnopenedSource> {};

TEST_P(UnopenedSources, SayWebcamNotFound) {
    const BOOL result = runOn(GetParam().make(saveFolderPath()), [] {});
    EXPECT_EQ(result, FALSE);
    ASSERT_EQ(messageBoxes_->shown().size(), 1u);
    EXPECT_EQ(messageBoxes_->shown().front().text, "Webcam not found ");
}

INSTANTIATE_TEST_SUITE_P(
    Sources, UnopenedSources,
    ::testing::Values(
        UnopenedSource{"RtspCameraOff",
                       [](const std::string&) {
                           return "rtsp://127.0.0.1:" + std::to_string(closedLoopbackPort()) +
                                  "/live";
                       }},
        UnopenedSource{"HttpCameraOff",
                       [](const std::string&) {
                           return "http://u:p@127.0.0.1:" + std::to_string(closedLoopbackPort()) +
                                  "/video.mjpg";
                       }},
        UnopenedSource{"NotAVideo",
                       [](const std::string& folder) {
                           const std::string path = folder + "/notes.mp4";
                           QFile file(QString::fromStdString(path));
                           file.open(QIODevice::WriteOnly);
                           file.write("shopping list\n");
                           return path;
                       }},
        UnopenedSource{"OnlyTheFirstHalfOfAQuickTimeFile",
                       [](const std::string& folder) {
                           const std::string whole = folder + "/whole.mov";
                           makeRecording(
                               "videotestsrc num-buffers=25 ! "
                               "video/x-raw,width=320,height=240,framerate=25/1 ! jpegenc ! qtmux",
                               whole);
                           writeFirstHalf(whole, folder + "/half.mov");
                           return folder + "/half.mov";
                       }}),
    [](const ::testing::TestParamInfo<UnopenedSource>& info) { return info.param.name; });

}  // namespace
