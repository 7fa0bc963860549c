/*
 * Tests CaptureView through the fixture's helpers. Connect must succeed only once a first frame
 * arrives, and must fail quickly when there is no camera at all. Sources are pipeline descriptions
 * passed to describedSource, so each case picks how the stream behaves: live or not, ending,
 * erroring, or dropping every buffer. A source that fails mid-stream must leave its last picture
 * on screen and keep grabs failing without changing it. It must still save a full-size snapshot
 * and allow a fresh connect.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QWidget>
#include <chrono>
#include <string>

#include "capture/capture_view.h"
#include "capture_window_fixture.h"
#include "source/described_source.h"
#include "source/live_source.h"

namespace {

using std::chrono::steady_clock;

// A usual webcam's frame: the shown picture as it is, of which the window
// shows the left 600 columns.
const std::string kFullFrame = "video/x-raw,width=640,height=480";

using CaptureWindowTest = CaptureWindowFixture;

// One connect scenario: a source description and whether connect should succeed on it.
struct ConnectCase {
    const char* name;
    // Empty: no camera at all.
    std::string source;
    bool connects;
};

void PrintTo(const ConnectCase& c, std::ostream* os) {
    *os << c.name;
}

class ConnectTest : public CaptureWindowTest, public ::testing::WithParamInterface<ConnectCase> {};

TEST_P(ConnectTest, SucceedsOnlyOnceAFrameArrives) {
    // An empty source maps to a default-constructed SourceName rather than to describedSource with
    // an empty string.
    const frame_source::SourceName source = GetParam().source.empty()
                                                ? frame_source::SourceName()
                                                : frame_source::describedSource(GetParam().source);
    EXPECT_EQ(connect(createCaptureWindow(source)), GetParam().connects);
}

// EndsAtOnce ends before any buffer, and NotAPicture sends buffers that are not video.
// DeliversNothing keeps running while valve drops every buffer. All three must fail because no
// frame arrives.
INSTANTIATE_TEST_SUITE_P(
    Sources, ConnectTest,
    ::testing::Values(ConnectCase{"TestPattern", "videotestsrc", true},
                      ConnectCase{"LiveJpegCamera",
                                  "videotestsrc is-live=true ! video/x-raw,width=640,height=480 "
                                  "! jpegenc",
                                  true},
                      ConnectCase{"NoCamera", "", false},
                      ConnectCase{"UnknownElement", "nosuchcamerasrc", false},
                      ConnectCase{"EndsAtOnce", "videotestsrc num-buffers=0", false},
                      ConnectCase{"NotAPicture", "fakesrc num-buffers=5 sizetype=fixed", false},
                      ConnectCase{"DeliversNothing", "videotestsrc is-live=true ! valve drop=true",
                                  false}),
    [](const ::testing::TestParamInfo<ConnectCase>& info) { return info.param.name; });

// Telling no camera apart from a silent one: the answer comes without
// waiting for a first frame.
TEST_F(CaptureWindowTest, WithoutACameraFailsWithoutWaitingForAFrame) {
    CaptureView* capture = createCaptureWindow(frame_source::SourceName::camera(0));
    const auto start = steady_clock::now();
    const bool connected = connect(capture);
    const auto elapsed = steady_clock::now() - start;
    if (connected) {
        GTEST_SKIP() << "this machine has a camera";
    }
    // Had connect waited out kFirstFrameTimeout for a frame, elapsed would not be below it.
    EXPECT_LT(elapsed, frame_source::kFirstFrameTimeout);
}

bool isBlack(const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // OR-ing the three channels is nonzero as soon as any channel of any pixel is; alpha
            // is ignored.
            if (qRed(image.pixel(x, y)) | qGreen(image.pixel(x, y)) | qBlue(image.pixel(x, y))) {
                return false;
            }
        }
    }
    return true;
}

struct FailureCase {
    const char* name;
    std::string source;
};

void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

class CameraFailureTest : public CaptureWindowTest,
                          public ::testing::WithParamInterface<FailureCase> {};

TEST_P(CameraFailureTest, KeepsTheLastFrameAndCanBeConnectedAgain) {
    CaptureView* capture = createCaptureWindow(frame_source::describedSource(GetParam().source));
    ASSERT_TRUE(connect(capture));

    QImage lastFrame;
    const auto deadline = steady_clock::now() + std::chrono::seconds(20);
    // Each successful grab records what the window shows, so lastFrame ends as the picture from
    // the last good grab. The deadline stops a source that never fails.
    while (grab(capture)) {
        lastFrame = shownBy(capture);
        ASSERT_LT(steady_clock::now(), deadline) << "the source never failed";
    }
    ASSERT_FALSE(lastFrame.isNull());
    // A picture that is not black shows that the window kept a real frame and did not clear it.
    EXPECT_FALSE(isBlack(lastFrame));

    for (int grabs = 0; grabs < 3; ++grabs) {
        EXPECT_FALSE(grab(capture));
        EXPECT_EQ(shownBy(capture), lastFrame);
    }
    QTemporaryDir folder;
    const std::string file = QDir(folder.path()).filePath("xx1.jpg").toStdString();
    DueSnapshot due;
    due.fileName = file.c_str();
    // The snapshot holds the whole 640 × 480 frame, while the window shows only the left 600
    // columns. So only that part is compared with the shown picture.
    EXPECT_TRUE(capture->saveFrame(due).written());
    const QImage snapshot = QImage(QString::fromStdString(file));
    EXPECT_EQ(snapshot.size(), QSize(640, 480));
    EXPECT_EQ(
        snapshot.copy(QRect(QPoint(0, 0), lastFrame.size())).convertToFormat(QImage::Format_RGB32),
        lastFrame);

    // A new connect on the same window must work after the failure and deliver a frame.
    EXPECT_TRUE(connect(capture));
    EXPECT_TRUE(grab(capture));
}

// RunsOut stops after 30 buffers. In BreaksDown, identity raises an error after 30 buffers. Both
// show frames before they fail.
INSTANTIATE_TEST_SUITE_P(
    Sources, CameraFailureTest,
    ::testing::Values(FailureCase{"RunsOut",
                                  "videotestsrc pattern=ball num-buffers=30 ! " + kFullFrame},
                      FailureCase{"BreaksDown", "videotestsrc pattern=ball ! " + kFullFrame +
                                                    " ! identity error-after=30"}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

}  // namespace
