/*
 * Backs a capture window: it grabs from a camera stream into a held frame, paints it at the
 * top-left over black, and saves it as a new BMP file. The working folder is opened at
 * construction and stays open, so a save named relative to it, or under its old absolute name,
 * goes in through that handle while the folder still exists. Other names, or a removed folder, go
 * by path.
 */
#include "platform/camera/capture_window.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QPainter>
#include <QRegion>
#include <cstring>
#include <filesystem>

#include "platform/bmp/bmp_file.h"

namespace platform {
namespace {

// Empty when the working folder cannot be found; every absolute name then goes by path.
std::string workingFolderName() {
    std::error_code unknown;
    return std::filesystem::current_path(unknown).string();
}

}  // namespace

CaptureWindow::CaptureWindow(QWidget* parent)
    : QWidget(parent),
      startFolder_(::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC)),
      startFolderName_(workingFolderName()) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

CaptureWindow::~CaptureWindow() {
    if (startFolder_ >= 0) {
        ::close(startFolder_);
    }
}

bool CaptureWindow::connectDriver(int driver) {
    return stream_.connect(driver);
}

bool CaptureWindow::grabFrame() {
    const QImage newest = stream_.takeNewestFrame(kGrabWait);
    // The stream hands back the same image while no new frame came, and copies of a QImage share
    // its cache key, so only a new frame repaints.
    if (newest.cacheKey() != frame_.cacheKey()) {
        frame_ = newest;
        update();
    }
    return stream_.isRunning();
}

std::error_code CaptureWindow::saveFrame(const char* fileName) const {
    if (frame_.isNull()) {
        // Nothing has been grabbed yet, so no file is written.
        return std::make_error_code(std::errc::no_message_available);
    }
    const char* inStartFolder = nameInStartFolder(fileName);
    const bool intoStartFolder = inStartFolder != nullptr && startFolderIsThere();
    return writeNewBmpFileAt(intoStartFolder ? startFolder_ : AT_FDCWD,
                             intoStartFolder ? inStartFolder : fileName, frame_.constBits(),
                             frame_.width(), frame_.height(), frame_.bytesPerLine());
}

const char* CaptureWindow::nameInStartFolder(const char* fileName) const {
    if (fileName[0] != '/') {
        return fileName;
    }
    if (startFolderName_.empty()) {
        return nullptr;
    }
    // With the folder /home/a, /home/a/x.bmp gives x.bmp, while the slash keeps /home/ab/x.bmp
    // from matching.
    const std::string folderPrefix = startFolderName_ + "/";
    return std::strncmp(fileName, folderPrefix.c_str(), folderPrefix.size()) == 0
               ? fileName + folderPrefix.size()
               : nullptr;
}

bool CaptureWindow::startFolderIsThere() const {
    struct stat folder {};
    // A removed folder still opens and stats, but with no links left.
    return ::fstat(startFolder_, &folder) == 0 && folder.st_nlink > 0;
}

void CaptureWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Black shows only where a smaller frame leaves the window uncovered;
    // filling under the frame as well would cost a second pass every tick.
    const QRegion uncovered = QRegion(rect()) - QRegion(QRect(QPoint(0, 0), frame_.size()));
    for (const QRect& area : uncovered) {
        painter.fillRect(area, Qt::black);
    }
    painter.drawImage(0, 0, frame_);
}

}  // namespace platform
