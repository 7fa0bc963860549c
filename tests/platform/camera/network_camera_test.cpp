// Network cameras and recordings through the real capture window, with
// servers of the test's own on 127.0.0.1.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QWidget>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "mjpeg_test_server.h"
#include "platform/api/camera_choice.h"
#include "platform/api/vfw.h"
#include "platform/camera/camera_stream.h"
#include "platform/testing/camera_seam.h"
#include "platform/windows/window_registry.h"
#include "rtsp_test_server.h"
#include "tests/scan/test_recordings.h"

namespace {

using std::chrono::steady_clock;

constexpr unsigned kRed = 0xdc1e1e;
constexpr unsigned kBlue = 0x1e1edc;

class NetworkCameraTest : public ::testing::Test {
  protected:
    void TearDown() override { platform::testing::useSystemCameras(); }

    HWND createCaptureWindow() {
        return capCreateCaptureWindowA("handle", WS_CHILD | WS_VISIBLE, 0, 0, 600, 480,
                                       parentHandle, 1);
    }
    static bool connect(HWND capture) {
        return platform::sendToWindow(capture, WM_CAP_DRIVER_CONNECT, 0, 0) != 0;
    }
    static bool grab(HWND capture) {
        return platform::sendToWindow(capture, WM_CAP_GRAB_FRAME, 0, 0) != 0;
    }
    static QImage shownBy(HWND capture) {
        return platform::widgetOf(capture)->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    // Grabs until `done` holds, at most `limit` long.
    static bool grabUntil(HWND capture, const std::function<bool(bool grabbed)>& done,
                          std::chrono::seconds limit) {
        const auto deadline = steady_clock::now() + limit;
        while (steady_clock::now() < deadline) {
            if (done(grab(capture))) {
                return true;
            }
        }
        return false;
    }

    QWidget parent;
    HWND parentHandle = platform::registerWindow(&parent, {});
};

// JPEG, and over RTP its narrower colour range, move a solid colour by up to
// a dozen steps; red and blue stay far apart.
bool showsColour(const QImage& image, unsigned rgb) {
    const QRgb pixel = image.pixel(160, 120);
    const auto near = [](int a, int b) { return std::abs(a - b) <= 24; };
    return near(qRed(pixel), (rgb >> 16) & 0xff) && near(qGreen(pixel), (rgb >> 8) & 0xff) &&
           near(qBlue(pixel), rgb & 0xff);
}

struct CameraKind {
    const char* name;
    std::function<std::unique_ptr<TestCameraServer>()> make;
};

void PrintTo(const CameraKind& kind, std::ostream* os) {
    *os << kind.name;
}

class NetworkCameraKinds : public NetworkCameraTest,
                           public ::testing::WithParamInterface<CameraKind> {};

TEST_P(NetworkCameraKinds, ShowsTheCameraAndTakesItUpAgainAfterItWasAway) {
    const std::unique_ptr<TestCameraServer> server = GetParam().make();
    ASSERT_TRUE(server->start(kRed));
    useCameraUri(server->uri().c_str());
    const HWND capture = createCaptureWindow();
    ASSERT_TRUE(connect(capture));
    ASSERT_TRUE(grab(capture));
    EXPECT_TRUE(showsColour(shownBy(capture), kRed))
        << std::hex << shownBy(capture).pixel(160, 120);

    server->stop();
    ASSERT_TRUE(grabUntil(
        capture, [](bool grabbed) { return !grabbed; }, std::chrono::seconds(10)))
        << "the camera was never missed";
    EXPECT_TRUE(showsColour(shownBy(capture), kRed)) << "the last picture stays";

    ASSERT_TRUE(server->start(kBlue));
    EXPECT_TRUE(grabUntil(
        capture, [&](bool grabbed) { return grabbed && showsColour(shownBy(capture), kBlue); },
        std::chrono::seconds(15)))
        << "the camera was not taken up again";
}

INSTANTIATE_TEST_SUITE_P(
    Servers, NetworkCameraKinds,
    ::testing::Values(CameraKind{"Rtsp", [] { return std::make_unique<RtspTestServer>(); }},
                      CameraKind{"MjpegOverHttp",
                                 [] { return std::make_unique<MjpegTestServer>(); }}),
    [](const ::testing::TestParamInfo<CameraKind>& info) { return info.param.name; });

// The password holds an "@", written percent-encoded in the URI.
TEST_P(NetworkCameraKinds, LogsInWithTheUserAndPasswordOfTheUri) {
    const std::unique_ptr<TestCameraServer> server = GetParam().make();
    server->requireLogin("viewer", "p@ss");
    ASSERT_TRUE(server->start(kRed));
    const std::string uri = server->uri();
    const std::string scheme = uri.substr(0, uri.find("://") + 3);
    const auto withLogin = [&](const char* login) {
        return scheme + login + "@" + uri.substr(scheme.size());
    };
    const HWND capture = createCaptureWindow();

    useCameraUri(withLogin("viewer:p%40ss").c_str());
    ASSERT_TRUE(connect(capture));
    EXPECT_TRUE(grab(capture));

    for (const std::string& refused : {uri, withLogin("viewer:wrong")}) {
        useCameraUri(refused.c_str());
        EXPECT_FALSE(connect(capture)) << refused;
    }
}

TEST_F(NetworkCameraTest, RecordingPlaysAtItsOwnPaceAndItsLastPictureStays) {
    QTemporaryDir folder;
    const std::string recording = QDir(folder.path()).filePath("ball.mkv").toStdString();
    // Two seconds at 25 frames a second.
    makeBallRecording(recording, 50);
    useCameraUri(("file://" + recording).c_str());
    const HWND capture = createCaptureWindow();
    const auto start = steady_clock::now();
    ASSERT_TRUE(connect(capture));
    ASSERT_TRUE(grabUntil(
        capture, [](bool grabbed) { return !grabbed; }, std::chrono::seconds(10)))
        << "the recording never ended";
    EXPECT_GE(steady_clock::now() - start, std::chrono::milliseconds(1500))
        << "played faster than recorded";

    // A restart would show the first picture again.
    const QImage last = shownBy(capture);
    EXPECT_FALSE(grabUntil(
        capture, [&](bool grabbed) { return grabbed || shownBy(capture) != last; },
        std::chrono::seconds(3)));
}

struct BadSource {
    const char* name;
    // Given a folder for files; returns the URI or path to watch.
    std::function<std::string(const std::string& folder)> make;
};

void PrintTo(const BadSource& source, std::ostream* os) {
    *os << source.name;
}

std::string fileHolding(const std::string& folder, const char* name, const QByteArray& bytes) {
    const std::string path = folder + "/" + name;
    QFile file(QString::fromStdString(path));
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

class BadSources : public NetworkCameraTest, public ::testing::WithParamInterface<BadSource> {};

TEST_P(BadSources, FailToConnectWithinTheFirstFrameWait) {
    QTemporaryDir folder;
    useCameraUri(GetParam().make(folder.path().toStdString()).c_str());
    const HWND capture = createCaptureWindow();
    const auto start = steady_clock::now();
    EXPECT_FALSE(connect(capture));
    EXPECT_LT(steady_clock::now() - start, platform::kFirstFrameTimeout + std::chrono::seconds(1));
    EXPECT_FALSE(grab(capture));
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, BadSources,
    ::testing::Values(
        BadSource{"UnknownScheme", [](const std::string&) { return "ftp://127.0.0.1/cam"; }},
        BadSource{"PipelineInUri", [](const std::string&) { return "videotestsrc ! video/x-raw"; }},
        BadSource{"RtspNobodyListens",
                  [](const std::string&) {
                      return "rtsp://127.0.0.1:" + std::to_string(closedLoopbackPort()) + "/test";
                  }},
        BadSource{"HttpNobodyListens",
                  [](const std::string&) {
                      return "http://127.0.0.1:" + std::to_string(closedLoopbackPort()) +
                             "/video.mjpg";
                  }},
        BadSource{"MissingFile", [](const std::string& folder) { return folder + "/missing.mkv"; }},
        BadSource{"NotAVideo",
                  [](const std::string& folder) {
                      return fileHolding(folder, "notes.mkv", "not a video at all\n");
                  }},
        BadSource{"TruncatedBeforeItsIndex",
                  [](const std::string& folder) {
                      // A QuickTime file's index comes last, so its first half plays nothing.
                      const std::string whole = folder + "/whole.mov";
                      makeRecording(
                          "videotestsrc num-buffers=25 ! "
                          "video/x-raw,width=320,height=240,framerate=25/1 ! "
                          "jpegenc ! qtmux",
                          whole);
                      const std::string half = folder + "/half.mov";
                      writeFirstHalf(whole, half);
                      return half;
                  }}),
    [](const ::testing::TestParamInfo<BadSource>& info) { return info.param.name; });

}  // namespace
