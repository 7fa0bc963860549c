#include "capture/read_back.h"

#include <QImage>
#include <QRegion>
#include <QWidget>
#include <cstring>

#include "analysis/frame_store.h"
#include "capture/capture_view.h"

namespace {

const QRect kArea(0, 0, kFrameWidth, kFrameHeight);

// Whether a visible window other than `shown` lies over `area` of `parent`:
// a later child of the same parent is drawn on top.
bool coveredAbove(const QWidget& parent, const QWidget& shown, const QRect& area) {
    bool above = false;
    for (const QObject* child : parent.children()) {
        const auto* widget = qobject_cast<const QWidget*>(child);
        if (widget == &shown) {
            above = true;
        } else if (above && widget != nullptr && widget->isVisible() && !widget->isWindow() &&
                   widget->geometry().intersects(area)) {
            return true;
        }
    }
    return false;
}

bool hasVisibleChild(const QWidget& widget) {
    for (const QObject* child : widget.children()) {
        const auto* inner = qobject_cast<const QWidget*>(child);
        if (inner != nullptr && inner->isVisible() && !inner->isWindow()) {
            return true;
        }
    }
    return false;
}

void copyBottomUp(const uchar* topRow, qsizetype rowBytes) {
    for (int row = 0; row < kFrameHeight; ++row) {
        std::memcpy(rawImage + pixelOffset(row, 0), topRow + row * rowBytes, kRowBytes);
    }
}

// Copies the frame the capture window shows over all of the area, with
// nothing over it; false where the area has to be rendered to be known.
bool copiedFromTheFrame(const QWidget& window) {
    const auto* view = dynamic_cast<const CaptureView*>(window.childAt(kArea.topLeft()));
    if (view == nullptr || view->parentWidget() != &window || hasVisibleChild(*view) ||
        coveredAbove(window, *view, kArea)) {
        return false;
    }
    const QImage picture = view->shownPicture();
    const QRect inPicture = kArea.translated(-view->pos());
    if (picture.isNull() || picture.format() != QImage::Format_RGB32 ||
        !picture.rect().contains(inPicture) || !view->rect().contains(inPicture)) {
        return false;
    }
    copyBottomUp(picture.constScanLine(inPicture.top()) + inPicture.left() * kBytesPerPixel,
                 picture.bytesPerLine());
    return true;
}

void copyRendered(QWidget& window) {
    QImage picture(kArea.size(), QImage::Format_RGB32);
    picture.fill(Qt::black);
    window.render(&picture, QPoint(), QRegion(kArea));
    copyBottomUp(picture.constBits(), picture.bytesPerLine());
}

}  // namespace

void readBack(QWidget& mainWindow) {
    if (!copiedFromTheFrame(mainWindow)) {
        copyRendered(mainWindow);
    }
}
