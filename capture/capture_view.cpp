/*
 * Shows the newest frame of a live source in a widget and writes that frame as a snapshot under a
 * free name. Snapshot names inside the working folder at construction time are resolved against a
 * descriptor opened then, so while that folder exists they land in it, whatever it is called.
 */
#include "capture/capture_view.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QPainter>
#include <QRegion>
#include <cstring>
#include <filesystem>

#include "snapshot_file/snapshot_file.h"

namespace {

// The error_code form does not throw; on failure the name is empty, and nameInStartFolder then
// treats every absolute name as lying elsewhere.
std::string workingFolderName() {
    std::error_code unknown;
    return std::filesystem::current_path(unknown).string();
}

}  // namespace

CaptureView::CaptureView(QWidget* parent, frame_source::SourceName source,
                         const SnapshotFormat& format)
    : QWidget(parent),
      source_(source, &outageLine_),
      format_(format),
      saveReport_("brelk"),
      startFolder_(::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC)),
      startFolderName_(workingFolderName()) {
    // Tells Qt that the paint covers the whole widget, which paintEvent does with the picture and
    // the black fill, so Qt clears nothing first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

CaptureView::~CaptureView() {
    if (startFolder_ >= 0) {
        ::close(startFolder_);
    }
}

bool CaptureView::connectDriver() {
    return source_.open();
}

bool CaptureView::grabFrame() {
    if (source_.state() == frame_source::LiveState::kClosed) {
        return false;
    }
    if (frame_source::FramePtr newest = source_.takeNewFrame(kGrabWait)) {
        frame_ = std::move(newest);
        // Painted at once: a posted paint would wake the event loop once
        // more at every tick.
        repaint();
    }
    return source_.state() == frame_source::LiveState::kRunning;
}

SaveOutcome CaptureView::saveFrame(const DueSnapshot& due) {
    const SaveOutcome outcome =
        saveUnderFreeName(due, [this](const char* name) { return writeFrame(name); });
    saveReport_.say(outcome);
    return outcome;
}

std::error_code CaptureView::writeFrame(const char* fileName) const {
    if (!frame_) {
        return std::make_error_code(std::errc::no_message_available);
    }
    const frame_source::PixelView& full = frame_->full();
    const char* inStartFolder = nameInStartFolder(fileName);
    const bool intoStartFolder = inStartFolder != nullptr && startFolderIsThere();
    return writeNewSnapshotFileAt(intoStartFolder ? startFolder_ : AT_FDCWD,
                                  intoStartFolder ? inStartFolder : fileName, full.topRow,
                                  full.width, full.height, full.rowBytes, format_);
}

const char* CaptureView::nameInStartFolder(const char* fileName) const {
    if (fileName[0] != '/') {
        return fileName;
    }
    if (startFolderName_.empty()) {
        return nullptr;
    }
    const std::string folderPrefix = startFolderName_ + "/";
    // The prefix keeps the slash, so with start folder /data the name /data/x.bmp becomes x.bmp,
    // /data/sub/x.bmp becomes sub/x.bmp, and /database/x.bmp lies elsewhere.
    return std::strncmp(fileName, folderPrefix.c_str(), folderPrefix.size()) == 0
               ? fileName + folderPrefix.size()
               : nullptr;
}

bool CaptureView::startFolderIsThere() const {
    struct stat folder {};
    // A removed folder keeps its open descriptor but has no links left.
    return ::fstat(startFolder_, &folder) == 0 && folder.st_nlink > 0;
}

// The frame goes with the picture, so its pixels stay while the picture
// lasts: neither the paint nor a read-back copies them to hold them.
QImage CaptureView::shownPicture() const {
    if (!frame_) {
        return QImage();
    }
    const frame_source::PixelView& shown = frame_->shown();
    // A heap copy of the frame pointer goes with the image and is deleted by the cleanup function
    // when the image's data is released.
    return QImage(
        shown.topRow, shown.width, shown.height, shown.rowBytes, QImage::Format_RGB32,
        [](void* frame) { delete static_cast<frame_source::FramePtr*>(frame); },
        new frame_source::FramePtr(frame_));
}

void CaptureView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QImage picture = shownPicture();
    // Black shows only where the picture leaves the window uncovered;
    // filling under it as well would cost a second pass every tick.
    if (!picture.rect().contains(rect())) {
        const QRegion uncovered = QRegion(rect()) - QRegion(picture.rect());
        for (const QRect& area : uncovered) {
            painter.fillRect(area, Qt::black);
        }
    }
    painter.drawImage(0, 0, picture);
}
