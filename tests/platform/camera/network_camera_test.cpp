// Network cameras through the real capture window, with servers of the
// test's own on 127.0.0.1.

#include <gtest/gtest.h>

#include <QImage>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "capture_window_fixture.h"
#include "mjpeg_test_server.h"
#include "rtsp_test_server.h"

namespace {

// The channels of 0xdc1e1e are 220, 30 and 30. For showsColour, a red pixel must read 196..244,
// 6..54 and 6..54. Blue's red channel of 30 is far outside that range.
constexpr unsigned kRed = 0xdc1e1e;
constexpr unsigned kBlue = 0x1e1edc;

using NetworkCameraTest = CaptureWindowFixture;

// JPEG, and over RTP its narrower colour range, move a solid colour by up to
// a dozen steps; red and blue stay far apart.
bool showsColour(const QImage& image, unsigned rgb) {
    // Samples one pixel, at 160,120, inside the window's shown area.
    const QRgb pixel = image.pixel(160, 120);
    // A tolerance of 24 allows twice the dozen steps that the colour can move.
    const auto near = [](int a, int b) { return std::abs(a - b) <= 24; };
    return near(qRed(pixel), (rgb >> 16) & 0xff) && near(qGreen(pixel), (rgb >> 8) & 0xff) &&
           near(qBlue(pixel), rgb & 0xff);
}

// make builds a fresh server for each test, so both kinds share one test body.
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
    CaptureView* capture = createCaptureWindow(frame_source::SourceName::uri(server->uri()));
    ASSERT_TRUE(connect(capture));
    ASSERT_TRUE(grab(capture));
    EXPECT_TRUE(showsColour(shownBy(capture), kRed))
        << std::hex << shownBy(capture).pixel(160, 120);

    server->stop();
    // grabUntil returns true once a grab fails, which must happen within 10 s of the server
    // stopping.
    ASSERT_TRUE(grabUntil(
        capture, [](bool grabbed) { return !grabbed; }, std::chrono::seconds(10)))
        << "the camera was never missed";
    EXPECT_TRUE(showsColour(shownBy(capture), kRed)) << "the last picture stays";

    // The server restarts on the same port with another colour. Reaching a blue picture within 15
    // s shows that the window connected again by itself.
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
    // The login is set before start, which is when each server uses it.
    server->requireLogin("viewer", "p@ss");
    ASSERT_TRUE(server->start(kRed));
    const std::string uri = server->uri();
    const std::string scheme = uri.substr(0, uri.find("://") + 3);
    const auto withLogin = [&](const char* login) {
        return scheme + login + "@" + uri.substr(scheme.size());
    };
    CaptureView* capture =
        createCaptureWindow(frame_source::SourceName::uri(withLogin("viewer:p%40ss")));
    ASSERT_TRUE(connect(capture));
    EXPECT_TRUE(grab(capture));

    // Connect must fail both with no login and with a wrong password.
    for (const std::string& refused : {uri, withLogin("viewer:wrong")}) {
        EXPECT_FALSE(connect(createCaptureWindow(frame_source::SourceName::uri(refused))))
            << refused;
    }
}

}  // namespace
