// The mode a camera runs at, chosen from mode lists as real cameras give
// them to GStreamer's device monitor.

#include "source/internal/camera_mode.h"

#include <gst/gst.h>
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace frame_source {

void PrintTo(const CameraMode& mode, std::ostream* os) {
    *os << capsOf(mode);
}

}  // namespace frame_source

namespace {

using frame_source::CameraMode;

struct ModeCase {
    const char* name;
    std::string offered;
    std::optional<CameraMode> chosen;
};

void PrintTo(const ModeCase& c, std::ostream* os) {
    *os << c.name;
}

CameraMode raw(int width, int height, int numerator, int denominator = 1) {
    return {false, "YUY2", width, height, numerator, denominator};
}

CameraMode jpeg(int width, int height, int numerator) {
    return {true, "", width, height, numerator, 1};
}

class ChooseCameraMode : public ::testing::TestWithParam<ModeCase> {
  protected:
    static void SetUpTestSuite() { gst_init(nullptr, nullptr); }
};

TEST_P(ChooseCameraMode, RunsTheCameraAtTheModeThatShowsTheWholeScene) {
    GstCaps* offered = gst_caps_from_string(GetParam().offered.c_str());
    ASSERT_NE(offered, nullptr);
    EXPECT_EQ(frame_source::chooseCameraMode(offered), GetParam().chosen);
    gst_caps_unref(offered);
}

// USB 2 HD webcam: raw up to 30 fps at 640x480 only, JPEG at every size.
const std::string kHdWebcam =
    "video/x-raw, format=(string)YUY2, width=(int)1920, height=(int)1080, "
    "pixel-aspect-ratio=(fraction)1/1, framerate=(fraction)5/1; "
    "video/x-raw, format=(string)YUY2, width=(int)1280, height=(int)720, "
    "pixel-aspect-ratio=(fraction)1/1, framerate=(fraction)10/1; "
    "video/x-raw, format=(string)YUY2, width=(int)640, height=(int)480, "
    "pixel-aspect-ratio=(fraction)1/1, framerate=(fraction){ 30/1, 15/1 }; "
    "video/x-raw, format=(string)YUY2, width=(int)320, height=(int)240, "
    "pixel-aspect-ratio=(fraction)1/1, framerate=(fraction){ 30/1, 15/1 }; "
    "image/jpeg, width=(int)1920, height=(int)1080, pixel-aspect-ratio=(fraction)1/1, "
    "framerate=(fraction){ 30/1, 15/1 }; "
    "image/jpeg, width=(int)1280, height=(int)720, pixel-aspect-ratio=(fraction)1/1, "
    "framerate=(fraction){ 30/1, 15/1 }; "
    "image/jpeg, width=(int)640, height=(int)480, pixel-aspect-ratio=(fraction)1/1, "
    "framerate=(fraction){ 30/1, 15/1 }";

// Laptop camera, two sizes, NTSC rates.
const std::string kLaptopCamera =
    "image/jpeg, width=(int)1280, height=(int)720, framerate=(fraction)30/1; "
    "image/jpeg, width=(int)640, height=(int)480, framerate=(fraction)30/1; "
    "video/x-raw, format=(string)YUY2, width=(int)1280, height=(int)720, "
    "framerate=(fraction)10/1; "
    "video/x-raw, format=(string)YUY2, width=(int)640, height=(int)480, "
    "framerate=(fraction){ 30000/1001, 25/1, 15/1 }";

// 4K camera on USB 3: raw at 4K only at a crawl, JPEG up to 60 fps.
const std::string k4kCamera =
    "image/jpeg, width=(int)3840, height=(int)2160, framerate=(fraction){ 30/1, 24/1 }; "
    "image/jpeg, width=(int)1920, height=(int)1080, framerate=(fraction){ 60/1, 30/1 }; "
    "image/jpeg, width=(int)1280, height=(int)720, framerate=(fraction){ 60/1, 30/1 }; "
    "image/jpeg, width=(int)640, height=(int)480, framerate=(fraction){ 60/1, 30/1 }; "
    "video/x-raw, format=(string)NV12, width=(int)3840, height=(int)2160, "
    "framerate=(fraction)2/1; "
    "video/x-raw, format=(string)YUY2, width=(int)640, height=(int)480, "
    "framerate=(fraction){ 60/1, 30/1, 15/1 }";

// Conference camera with nothing smaller than 720p.
const std::string kWideOnlyCamera =
    "video/x-raw, format=(string)YUY2, width=(int)1920, height=(int)1080, "
    "framerate=(fraction)5/1; "
    "video/x-raw, format=(string)YUY2, width=(int)1280, height=(int)720, "
    "framerate=(fraction)10/1; "
    "image/jpeg, width=(int)1920, height=(int)1080, framerate=(fraction)30/1; "
    "image/jpeg, width=(int)1280, height=(int)720, framerate=(fraction)30/1";

// Webcam of the USB 1.1 days.
const std::string kOldCamera =
    "video/x-raw, format=(string)YUY2, width=(int)320, height=(int)240, "
    "framerate=(fraction){ 30/1, 15/1 }; "
    "video/x-raw, format=(string)YUY2, width=(int)160, height=(int)120, "
    "framerate=(fraction){ 30/1, 15/1 }";

const std::string kJpegOnlyCamera =
    "image/jpeg, width=(int)1280, height=(int)720, framerate=(fraction)30/1; "
    "image/jpeg, width=(int)800, height=(int)600, framerate=(fraction){ 60/1, 30/1 }";

// As PipeWire passes a camera on: each size with a range of rates.
const std::string kRangeCamera =
    "video/x-raw, format=(string)YUY2, width=(int)1280, height=(int)720, "
    "framerate=(fraction)[ 1/1, 10/1 ]; "
    "video/x-raw, format=(string)YUY2, width=(int)640, height=(int)480, "
    "framerate=(fraction)[ 1/1, 60/1 ]";

INSTANTIATE_TEST_SUITE_P(
    Cameras, ChooseCameraMode,
    ::testing::Values(
        ModeCase{"HdWebcamRunsRawAt640x480", kHdWebcam, raw(640, 480, 30)},
        ModeCase{"LaptopCameraAtItsNtscRate", kLaptopCamera, raw(640, 480, 30000, 1001)},
        ModeCase{"FourKCameraRawUpTo30", k4kCamera, raw(640, 480, 30)},
        ModeCase{"WideOnlyCameraSmallestCoveringSizeInJpeg", kWideOnlyCamera, jpeg(1280, 720, 30)},
        ModeCase{"OldCameraAtItsLargest", kOldCamera, raw(320, 240, 30)},
        ModeCase{"JpegOnlyCameraSmallestCoveringUpTo30", kJpegOnlyCamera, jpeg(800, 600, 30)},
        ModeCase{"RangeCameraAt30", kRangeCamera, raw(640, 480, 30)},
        ModeCase{"RawAt15IsSmoothEnough",
                 "image/jpeg, width=640, height=480, framerate=30/1; "
                 "video/x-raw, format=YUY2, width=640, height=480, framerate=15/1",
                 raw(640, 480, 15)},
        ModeCase{"RawJustBelow15GivesWayToJpeg",
                 "video/x-raw, format=YUY2, width=640, height=480, framerate=29/2; "
                 "image/jpeg, width=640, height=480, framerate=30/1",
                 jpeg(640, 480, 30)},
        ModeCase{"SlowRawWithoutJpegStaysRaw",
                 "video/x-raw, format=YUY2, width=1280, height=720, framerate=[ 1/1, 10/1 ]",
                 raw(1280, 720, 10)},
        ModeCase{"RatesAllAbove30TakeTheLowest",
                 "video/x-raw, format=YUY2, width=640, height=480, framerate={ 120/1, 60/1 }",
                 raw(640, 480, 60)},
        ModeCase{"RangeAbove30TakesItsLowEnd",
                 "video/x-raw, format=YUY2, width=640, height=480, framerate=[ 50/1, 90/1 ]",
                 raw(640, 480, 50)},
        ModeCase{"RawFormatWithTheBestRate",
                 "video/x-raw, format=NV12, width=640, height=480, framerate=15/1; "
                 "video/x-raw, format={ I420, YUY2 }, width=640, height=480, framerate=30/1",
                 CameraMode{false, "I420", 640, 480, 30, 1}},
        ModeCase{"NoRateGiven", "video/x-raw, format=YUY2, width=640, height=480",
                 raw(640, 480, 0)},
        ModeCase{"OnlyH264", "video/x-h264, width=1920, height=1080, framerate=30/1", std::nullopt},
        ModeCase{"NoFixedSize", "video/x-raw, format=YUY2, width=[ 1, 4096 ], height=[ 1, 4096 ]",
                 std::nullopt}),
    [](const ::testing::TestParamInfo<ModeCase>& info) { return info.param.name; });

TEST(CapsOfMode, GivesFixedCapsThatNameTheMode) {
    gst_init(nullptr, nullptr);
    for (const CameraMode& mode : {raw(640, 480, 30000, 1001), jpeg(1280, 720, 30)}) {
        GstCaps* caps = gst_caps_from_string(frame_source::capsOf(mode).c_str());
        ASSERT_NE(caps, nullptr);
        EXPECT_TRUE(gst_caps_is_fixed(caps)) << frame_source::capsOf(mode);
        EXPECT_EQ(frame_source::chooseCameraMode(caps), mode);
        gst_caps_unref(caps);
    }
}

}  // namespace
