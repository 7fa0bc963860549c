#include "platform/camera/capture_window.h"

#include <QPainter>

#include "platform/bmp/bmp_file.h"

namespace platform {

CaptureWindow::CaptureWindow(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

bool CaptureWindow::connectDriver(int driver) {
    return stream_.connect(driver);
}

bool CaptureWindow::grabFrame() {
    const QImage newest = stream_.takeNewestFrame(kGrabWait);
    if (newest.cacheKey() != frame_.cacheKey()) {
        frame_ = newest;
        update();
    }
    return stream_.isRunning();
}

bool CaptureWindow::saveFrame(const char* fileName) const {
    if (frame_.isNull()) {
        return false;
    }
    return !writeBmpFile(fileName, frame_.constBits(), frame_.width(), frame_.height(),
                         frame_.bytesPerLine());
}

void CaptureWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    painter.drawImage(0, 0, frame_);
}

}  // namespace platform
