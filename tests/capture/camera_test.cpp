#include "capture/camera.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>
#include <QWidget>
#include <cstring>
#include <string>
#include <vector>

#include "analysis/frame_store.h"
#include "platform/api/camera_choice.h"
#include "platform/testing/camera_seam.h"
#include "platform/windows/window_registry.h"
#include "tests/capture/still_camera.h"

namespace {

bool rawPixelIs(int x, int y, QRgb colour) {
    const std::uint8_t* pixel = rawImage + pixelOffset(y, x);
    return pixel[kBlue] == qBlue(colour) && pixel[kGreen] == qGreen(colour) &&
           pixel[kRed] == qRed(colour);
}

// Counts the pixels of rawImage that differ from `expected(x, y)` and names
// the first of them.
template <typename Expected>
int countWrongRawPixels(Expected expected) {
    int wrong = 0;
    for (int y = 0; y < kFrameHeight; ++y) {
        for (int x = 0; x < kFrameWidth; ++x) {
            if (!rawPixelIs(x, y, expected(x, y)) && wrong++ == 0) {
                ADD_FAILURE() << "first wrong pixel at " << x << ", " << y;
            }
        }
    }
    return wrong;
}

class CameraTest : public ::testing::Test {
  protected:
    CameraTest() {
        initBitmapInfo();
        mainWindow.setFixedSize(600, 488);
        mainWindow.show();
    }
    void TearDown() override { platform::testing::useSystemCameras(); }

    QTemporaryDir folder;
    QWidget mainWindow;
    HWND mainHandle = platform::registerWindow(&mainWindow, {});
};

struct FrameSize {
    int width;
    int height;
};

void PrintTo(const FrameSize& size, std::ostream* os) {
    *os << size.width << "x" << size.height;
}

class FramePlacementTest : public CameraTest, public ::testing::WithParamInterface<FrameSize> {};

TEST_P(FramePlacementTest, ReadBackHoldsTheFrameUnscaledAtTheTopLeft) {
    const FrameSize frame = GetParam();
    useCameraSource(
        stillCameraSource(coordinatePicture(frame.width, frame.height), folder.path()).c_str());
    const CameraConnection camera = openCamera(mainHandle);
    ASSERT_TRUE(camera.connected);

    grabFrame(camera.capture);
    readBack(mainHandle);

    EXPECT_EQ(countWrongRawPixels([&](int x, int y) {
                  return x < frame.width && y < frame.height ? coordinateColour(x, y)
                                                             : qRgb(0, 0, 0);
              }),
              0);
}

INSTANTIATE_TEST_SUITE_P(Sizes, FramePlacementTest,
                         ::testing::Values(FrameSize{600, 480}, FrameSize{320, 240},
                                           FrameSize{800, 600}),
                         [](const ::testing::TestParamInfo<FrameSize>& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

TEST_F(CameraTest, ASnapshotHoldsTheFrameGrabbedInItsTick) {
    useCameraSource("videotestsrc pattern=ball ! video/x-raw,width=600,height=480");
    const CameraConnection camera = openCamera(mainHandle);
    ASSERT_TRUE(camera.connected);

    // The ball moves with every frame, so a snapshot of an older frame than
    // the one read back would differ from it. Ticks go on until a few of them
    // have brought a new frame.
    constexpr int kTicksWithANewFrame = 5;
    constexpr int kMostTicks = 200;
    std::vector<std::uint8_t> previousTick(rawImage, rawImage + kFrameBytes);
    int ticksWithANewFrame = 0;
    for (int tick = 1; tick <= kMostTicks && ticksWithANewFrame < kTicksWithANewFrame; ++tick) {
        const std::string file = folder.filePath(QString("xx%1.jpg").arg(tick)).toStdString();
        grabFrame(camera.capture);
        DueSnapshot due;
        due.fileName = file.c_str();
        saveFrame(camera.capture, due);
        readBack(mainHandle);

        const QImage snapshot(QString::fromStdString(file), "BMP");
        ASSERT_EQ(snapshot.size(), QSize(kFrameWidth, kFrameHeight)) << "tick " << tick;
        ASSERT_EQ(countWrongRawPixels([&](int x, int y) { return snapshot.pixel(x, y); }), 0)
            << "tick " << tick;
        ticksWithANewFrame += std::memcmp(previousTick.data(), rawImage, kFrameBytes) != 0;
        previousTick.assign(rawImage, rawImage + kFrameBytes);
    }
    EXPECT_EQ(ticksWithANewFrame, kTicksWithANewFrame);
}

TEST_F(CameraTest, DisplayInfoKeepsItsValuesThroughReadBacks) {
    useCameraSource("videotestsrc");
    const CameraConnection camera = openCamera(mainHandle);
    ASSERT_TRUE(camera.connected);

    for (int tick = 0; tick < 3; ++tick) {
        grabFrame(camera.capture);
        readBack(mainHandle);
    }

    const BitmapInfoHeader& header = displayInfo.bmiHeader;
    EXPECT_EQ(header.biSize, 40u);
    EXPECT_EQ(header.biWidth, 600);
    EXPECT_EQ(header.biHeight, 480);
    EXPECT_EQ(header.biPlanes, 1);
    EXPECT_EQ(header.biBitCount, 32);
    EXPECT_EQ(header.biCompression, 0u);
    EXPECT_EQ(header.biSizeImage, 0u);
    EXPECT_EQ(header.biXPelsPerMeter, 0);
    EXPECT_EQ(header.biYPelsPerMeter, 0);
    EXPECT_EQ(header.biClrUsed, 0u);
    EXPECT_EQ(header.biClrImportant, 0u);
}

TEST_F(CameraTest, WithoutACameraTheCaptureWindowStaysInPlace) {
    platform::testing::useNoCamera();
    const CameraConnection camera = openCamera(mainHandle);
    EXPECT_FALSE(camera.connected);
    QWidget* captureWindow = platform::widgetOf(camera.capture);
    ASSERT_NE(captureWindow, nullptr);
    EXPECT_EQ(captureWindow->geometry(), QRect(0, 0, kFrameWidth, kFrameHeight));
}

}  // namespace
