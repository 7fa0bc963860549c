#pragma once

// For tests: a capture window on a parent of its own, on a source of the
// test's choosing.

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>
#include <chrono>
#include <functional>
#include <memory>

#include "capture/capture_view.h"
#include "source/source_name.h"
#include "tests/support/repeat_until.h"

class CaptureWindowFixture : public ::testing::Test {
  protected:
    CaptureView* createCaptureWindow(const frame_source::SourceName& source) {
        auto* view = new CaptureView(&parent, source);
        view->setGeometry(0, 0, 600, 480);
        return view;
    }
    static bool connect(CaptureView* capture) { return capture->connectDriver(); }
    static bool grab(CaptureView* capture) { return capture->grabFrame(); }
    static QImage shownBy(CaptureView* capture) {
        return capture->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    // Grabs until `done` holds, at most `limit` long.
    static bool grabUntil(CaptureView* capture, const std::function<bool(bool grabbed)>& done,
                          std::chrono::seconds limit) {
        return repeatUntil([&] { return done(grab(capture)); }, limit);
    }

    QWidget parent;
};
