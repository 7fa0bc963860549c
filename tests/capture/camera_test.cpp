#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>
#include <QWidget>
#include <cstring>
#include <string>
#include <vector>

#include "analysis/frame_store.h"
#include "capture/capture_view.h"
#include "capture/read_back.h"
#include "source/described_source.h"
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

    // The capture window on `source` in the main window's corner, connected.
    CaptureView* openCamera(const std::string& source) {
        auto* view = new CaptureView(&mainWindow, frame_source::describedSource(source));
        view->setGeometry(0, 0, kFrameWidth, kFrameHeight);
        view->show();
        EXPECT_TRUE(view->connectDriver());
        return view;
    }

    QTemporaryDir folder;
    QWidget mainWindow;
};

bool rawPixelIsBlack(int x, int y) {
    return rawPixelIs(x, y, qRgb(0, 0, 0));
}

// A frame and where its whole scene lies in the 640 x 480 picture shown,
// scaled to fit with its aspect kept and centred, of which the read-back
// holds the left 600 columns.
struct FramePlacement {
    int width;
    int height;
    QRect shownAt;
};

void PrintTo(const FramePlacement& placement, std::ostream* os) {
    *os << placement.width << "x" << placement.height;
}

class FramePlacementTest : public CameraTest,
                           public ::testing::WithParamInterface<FramePlacement> {};

TEST_P(FramePlacementTest, ReadBackHoldsTheWholeFrameScaledAndCentred) {
    const FramePlacement frame = GetParam();
    CaptureView* camera =
        openCamera(stillCameraSource(coordinatePicture(frame.width, frame.height), folder.path()));

    camera->grabFrame();
    readBack(mainWindow);

    // Scaling blends the pixels next to the picture's edges.
    const QRect inside = frame.shownAt.adjusted(2, 2, -2, -2);
    int wrong = 0;
    for (int y = 0; y < kFrameHeight; ++y) {
        for (int x = 0; x < kFrameWidth; ++x) {
            const bool black = rawPixelIsBlack(x, y);
            const bool expectedBlack = !frame.shownAt.contains(x, y);
            if ((expectedBlack && !black) || (inside.contains(x, y) && black)) {
                if (wrong++ == 0) {
                    ADD_FAILURE() << "first wrong pixel at " << x << ", " << y;
                }
            }
        }
    }
    EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(Sizes, FramePlacementTest,
                         ::testing::Values(FramePlacement{1280, 720, QRect(0, 60, 640, 360)},
                                           FramePlacement{1920, 1080, QRect(0, 60, 640, 360)},
                                           FramePlacement{320, 240, QRect(0, 0, 640, 480)},
                                           FramePlacement{480, 640, QRect(140, 0, 360, 480)}),
                         [](const ::testing::TestParamInfo<FramePlacement>& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

// A usual webcam's frame is shown as it is.
TEST_F(CameraTest, ReadBackHoldsA640x480FrameUnscaled) {
    CaptureView* camera = openCamera(stillCameraSource(coordinatePicture(640, 480), folder.path()));

    camera->grabFrame();
    readBack(mainWindow);

    EXPECT_EQ(countWrongRawPixels(coordinateColour), 0);
}

// The frame is read back from the pixels it is shown from only while nothing
// lies over it.
TEST_F(CameraTest, ReadBackHoldsAWindowLyingOverTheFrame) {
    CaptureView* camera = openCamera(stillCameraSource(coordinatePicture(640, 480), folder.path()));
    auto* above = new QWidget(&mainWindow);
    above->setGeometry(100, 50, 20, 10);
    above->setAutoFillBackground(true);
    above->setPalette(QPalette(Qt::red));
    above->show();

    camera->grabFrame();
    readBack(mainWindow);

    EXPECT_TRUE(rawPixelIs(105, 55, qRgb(255, 0, 0)));
    EXPECT_TRUE(rawPixelIs(95, 55, coordinateColour(95, 55)));
}

TEST_F(CameraTest, ASnapshotHoldsTheFrameGrabbedInItsTick) {
    CaptureView* camera =
        openCamera("videotestsrc pattern=ball ! video/x-raw,width=640,height=480");

    // The ball moves with every frame, so a snapshot of an older frame than
    // the one read back would differ from it. Ticks go on until a few of them
    // have brought a new frame.
    constexpr int kTicksWithANewFrame = 5;
    constexpr int kMostTicks = 200;
    std::vector<std::uint8_t> previousTick(rawImage, rawImage + kFrameBytes);
    int ticksWithANewFrame = 0;
    for (int tick = 1; tick <= kMostTicks && ticksWithANewFrame < kTicksWithANewFrame; ++tick) {
        const std::string file = folder.filePath(QString("xx%1.jpg").arg(tick)).toStdString();
        camera->grabFrame();
        DueSnapshot due;
        due.fileName = file.c_str();
        camera->saveFrame(due);
        readBack(mainWindow);

        const QImage snapshot(QString::fromStdString(file), "BMP");
        ASSERT_EQ(snapshot.size(), QSize(640, 480)) << "tick " << tick;
        ASSERT_EQ(countWrongRawPixels([&](int x, int y) { return snapshot.pixel(x, y); }), 0)
            << "tick " << tick;
        ticksWithANewFrame += std::memcmp(previousTick.data(), rawImage, kFrameBytes) != 0;
        previousTick.assign(rawImage, rawImage + kFrameBytes);
    }
    EXPECT_EQ(ticksWithANewFrame, kTicksWithANewFrame);
}

TEST_F(CameraTest, DisplayInfoKeepsItsValuesThroughReadBacks) {
    CaptureView* camera = openCamera("videotestsrc");

    for (int tick = 0; tick < 3; ++tick) {
        camera->grabFrame();
        readBack(mainWindow);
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

TEST_F(CameraTest, WithoutACameraTheCaptureWindowShowsBlack) {
    auto* camera = new CaptureView(&mainWindow, frame_source::SourceName());
    camera->setGeometry(0, 0, kFrameWidth, kFrameHeight);
    camera->show();
    EXPECT_FALSE(camera->connectDriver());
    EXPECT_FALSE(camera->grabFrame());
    readBack(mainWindow);
    EXPECT_EQ(countWrongRawPixels([](int, int) { return qRgb(0, 0, 0); }), 0);
}

}  // namespace
