// A camera that offers a webcam's mode list the way a device does, through
// the device monitor and the real capture window: it runs at 640x480, so
// the window shows the whole scene and a snapshot is 640x480.

#include "tests/platform/camera/stand_in_camera.h"

#include <gst/gst.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QWidget>
#include <algorithm>
#include <string>
#include <vector>

#include "capture/capture_view.h"
#include "source/camera_list.h"

namespace {

class StandInCamera : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        gst_init(nullptr, nullptr);
        GError* error = nullptr;
        GstPlugin* plugin = gst_plugin_load_file(STAND_IN_CAMERA_PLUGIN, &error);
        ASSERT_NE(plugin, nullptr) << error->message;
        gst_object_unref(plugin);
    }

    // Its place among the machine's cameras, which may have others.
    static int standInIndex() {
        const std::vector<frame_source::CameraListing> cameras = frame_source::listCameras();
        const auto found = std::find_if(cameras.begin(), cameras.end(),
                                        [](const frame_source::CameraListing& camera) {
                                            return camera.name == kStandInCameraName;
                                        });
        return found == cameras.end() ? -1 : static_cast<int>(found - cameras.begin());
    }

    CaptureView* captureWindow(const frame_source::SourceName& source) {
        auto* view = new CaptureView(&parent, source);
        view->setGeometry(0, 0, 600, 480);
        return view;
    }

    QWidget parent;
};

TEST_F(StandInCamera, IsListedWithItsDeviceNodeAndSizes) {
    const std::vector<frame_source::CameraListing> cameras = frame_source::listCameras();
    const int index = standInIndex();
    ASSERT_GE(index, 0);
    const frame_source::CameraListing& camera = cameras[static_cast<size_t>(index)];
    EXPECT_EQ(camera.devicePath, kStandInCameraPath);
    std::vector<std::string> sizes;
    for (const frame_source::CameraSize& size : camera.sizes) {
        sizes.push_back(std::to_string(size.width) + "x" + std::to_string(size.height));
    }
    EXPECT_EQ(sizes, (std::vector<std::string>{"320x240", "640x480", "1280x720", "1920x1080"}));
}

enum class PickedBy { kIndex, kDeviceNode };

class PickedStandInCamera : public StandInCamera, public ::testing::WithParamInterface<PickedBy> {};

TEST_P(PickedStandInCamera, RunsAt640x480SoTheWindowShowsTheWholeScene) {
    ASSERT_GE(standInIndex(), 0);
    CaptureView* capture = captureWindow(
        GetParam() == PickedBy::kIndex ? frame_source::SourceName::camera(standInIndex())
                                       : frame_source::SourceName::deviceNode(kStandInCameraPath));
    ASSERT_TRUE(capture->connectDriver());
    ASSERT_TRUE(capture->grabFrame());

    QTemporaryDir folder;
    const std::string file = QDir(folder.path()).filePath("xx1.jpg").toStdString();
    DueSnapshot due;
    due.fileName = file.c_str();
    ASSERT_TRUE(capture->saveFrame(due).written());
    const QImage snapshot =
        QImage(QString::fromStdString(file)).convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(snapshot.size(), QSize(640, 480));

    const QImage shown = capture->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown, snapshot.copy(0, 0, 600, 480));
}

INSTANTIATE_TEST_SUITE_P(Picks, PickedStandInCamera,
                         ::testing::Values(PickedBy::kIndex, PickedBy::kDeviceNode),
                         [](const ::testing::TestParamInfo<PickedBy>& info) {
                             return info.param == PickedBy::kIndex ? "ByIndex" : "ByDeviceNode";
                         });

TEST_F(StandInCamera, DeviceNodeOfNoCameraDoesNotConnect) {
    EXPECT_FALSE(captureWindow(frame_source::SourceName::deviceNode("/dev/null"))->connectDriver());
}

}  // namespace
