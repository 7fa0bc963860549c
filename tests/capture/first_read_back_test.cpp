// Its own program: the read-back bitmap is made once per process.

#include <gtest/gtest.h>

#include <QWidget>
#include <cstring>

#include "analysis/frame_store.h"
#include "capture/camera.h"
#include "platform/windows/window_registry.h"

namespace {

TEST(FirstReadBackTest, WhenItCannotMakeTheBitmapLaterReadBacksLeaveRawImageAlone) {
    initBitmapInfo();
    QWidget mainWindow;
    mainWindow.setFixedSize(600, 488);
    mainWindow.show();
    const HWND mainHandle = platform::registerWindow(&mainWindow, {});
    std::memset(rawImage, 0x5A, kFrameBytes);

    readBack(nullptr);
    readBack(mainHandle);

    int changed = 0;
    for (int byte = 0; byte < kFrameBytes; ++byte) {
        changed += rawImage[byte] != 0x5A;
    }
    EXPECT_EQ(changed, 0);
}

}  // namespace
