// Recordings and sources that cannot be opened, through the real capture
// window.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <chrono>
#include <functional>
#include <string>

#include "capture_window_fixture.h"
#include "source/live_source.h"
#include "test_camera_server.h"
#include "tests/scan/test_recordings.h"

namespace {

using std::chrono::steady_clock;
using UriSourceTest = CaptureWindowFixture;

TEST_F(UriSourceTest, RecordingPlaysAtItsOwnPaceAndItsLastPictureStays) {
    QTemporaryDir folder;
    const std::string recording = QDir(folder.path()).filePath("ball.mkv").toStdString();
    // Two seconds at 25 frames a second.
    makeBallRecording(recording, 50);
    CaptureView* capture =
        createCaptureWindow(frame_source::SourceName::uri("file://" + recording));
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

class BadSources : public UriSourceTest, public ::testing::WithParamInterface<BadSource> {};

TEST_P(BadSources, FailToConnectWithinTheFirstFrameWait) {
    QTemporaryDir folder;
    CaptureView* capture = createCaptureWindow(
        frame_source::SourceName::uri(GetParam().make(folder.path().toStdString())));
    const auto start = steady_clock::now();
    EXPECT_FALSE(connect(capture));
    EXPECT_LT(steady_clock::now() - start,
              frame_source::kFirstFrameTimeout + std::chrono::seconds(1));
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
        BadSource{"RtspCameraThatHangs",
                  [](const std::string&) {
                      return "rtsp://127.0.0.1:" + std::to_string(silentLoopbackPort()) + "/test";
                  }},
        BadSource{"HttpCameraThatHangs",
                  [](const std::string&) {
                      return "http://127.0.0.1:" + std::to_string(silentLoopbackPort()) +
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
