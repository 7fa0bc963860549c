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

#include "platform/api/camera_choice.h"
#include "platform/api/vfw.h"
#include "platform/testing/camera_seam.h"
#include "platform/windows/window_registry.h"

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
    void TearDown() override { platform::testing::useSystemCameras(); }

    // Its place among the machine's cameras, which may have others.
    static int standInIndex() {
        const std::vector<CameraListing> cameras = listCameras();
        const auto found = std::find_if(
            cameras.begin(), cameras.end(),
            [](const CameraListing& camera) { return camera.name == kStandInCameraName; });
        return found == cameras.end() ? -1 : static_cast<int>(found - cameras.begin());
    }

    QWidget parent;
    HWND parentHandle = platform::registerWindow(&parent, {});
};

TEST_F(StandInCamera, IsListedWithItsDeviceNodeAndSizes) {
    const std::vector<CameraListing> cameras = listCameras();
    const int index = standInIndex();
    ASSERT_GE(index, 0);
    const CameraListing& camera = cameras[static_cast<size_t>(index)];
    EXPECT_EQ(camera.devicePath, kStandInCameraPath);
    std::vector<std::string> sizes;
    for (const CameraSize& size : camera.sizes) {
        sizes.push_back(std::to_string(size.width) + "x" + std::to_string(size.height));
    }
    EXPECT_EQ(sizes, (std::vector<std::string>{"320x240", "640x480", "1280x720", "1920x1080"}));
}

enum class PickedBy { kIndex, kDeviceNode };

class PickedStandInCamera : public StandInCamera, public ::testing::WithParamInterface<PickedBy> {};

TEST_P(PickedStandInCamera, RunsAt640x480SoTheWindowShowsTheWholeScene) {
    if (GetParam() == PickedBy::kIndex) {
        ASSERT_GE(standInIndex(), 0);
        useCamera(standInIndex());
    } else {
        useCameraDevice(kStandInCameraPath);
    }
    const HWND capture =
        capCreateCaptureWindowA("handle", WS_CHILD | WS_VISIBLE, 0, 0, 600, 480, parentHandle, 1);
    ASSERT_NE(platform::sendToWindow(capture, WM_CAP_DRIVER_CONNECT, 0, 0), 0);
    ASSERT_NE(platform::sendToWindow(capture, WM_CAP_GRAB_FRAME, 0, 0), 0);

    QTemporaryDir folder;
    const std::string file = QDir(folder.path()).filePath("xx1.jpg").toStdString();
    ASSERT_NE(platform::sendToWindow(capture, WM_CAP_FILE_SAVEDIBA, 0,
                                     reinterpret_cast<LPARAM>(file.c_str())),
              0);
    const QImage snapshot =
        QImage(QString::fromStdString(file)).convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(snapshot.size(), QSize(640, 480));

    const QImage shown =
        platform::widgetOf(capture)->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown, snapshot.copy(0, 0, 600, 480));
}

INSTANTIATE_TEST_SUITE_P(Picks, PickedStandInCamera,
                         ::testing::Values(PickedBy::kIndex, PickedBy::kDeviceNode),
                         [](const ::testing::TestParamInfo<PickedBy>& info) {
                             return info.param == PickedBy::kIndex ? "ByIndex" : "ByDeviceNode";
                         });

TEST_F(StandInCamera, DeviceNodeOfNoCameraDoesNotConnect) {
    useCameraDevice("/dev/null");
    const HWND capture =
        capCreateCaptureWindowA("handle", WS_CHILD | WS_VISIBLE, 0, 0, 600, 480, parentHandle, 1);
    EXPECT_EQ(platform::sendToWindow(capture, WM_CAP_DRIVER_CONNECT, 0, 0), 0);
}

}  // namespace
