#pragma once

// For tests: a capture window on a parent of its own, and the messages the
// program sends it.

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>
#include <chrono>
#include <functional>

#include "platform/api/vfw.h"
#include "platform/testing/camera_seam.h"
#include "platform/windows/window_registry.h"
#include "tests/support/repeat_until.h"

class CaptureWindowFixture : public ::testing::Test {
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
        return repeatUntil([&] { return done(grab(capture)); }, limit);
    }

    QWidget parent;
    HWND parentHandle = platform::registerWindow(&parent, {});
};
