/*
 * Reads what a window shows in an area straight from a picture window child's pixels, without
 * painting, when that child alone accounts for the area. The child at the area's corner is
 * rejected if it has visible children or a later sibling overlaps the area, and its picture must
 * have the right format and cover the area. Any failure gives a null image, meaning a paint is
 * needed.
 */
#include "platform/gdi/picture_window.h"

#include <QPoint>
#include <QRect>

#include "platform/gdi/context_picture.h"

namespace platform {
namespace {

// Whether a visible window other than `shown` lies over `area` of `parent`:
// a later child of the same parent is drawn on top.
bool coveredAbove(const QWidget& parent, const QWidget& shown, const QRect& area) {
    // Children listed before shown lie under it in stacking order, so only the ones after it are
    // checked.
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

void releaseHeldPicture(void* held) {
    delete static_cast<QImage*>(held);
}

// The part `area` of `picture`, sharing its pixels: written to, it is copied.
QImage sharedPart(const QImage& picture, const QRect& area) {
    const uchar* corner = picture.constScanLine(area.top()) + area.left() * kBytesPerPixelOf32Bit;
    return QImage(corner, area.width(), area.height(), picture.bytesPerLine(), picture.format(),
                  releaseHeldPicture, new QImage(picture));
}

}  // namespace

QImage shownWithoutPainting(const QWidget& window, const QRect& area) {
    const auto* shown = dynamic_cast<const PictureWindow*>(window.childAt(area.topLeft()));
    if (shown == nullptr || shown->parentWidget() != &window || hasVisibleChild(*shown) ||
        coveredAbove(window, *shown, area)) {
        return QImage();
    }
    const QImage picture = shown->shownPicture();
    const QRect inPicture = area.translated(-shown->pos());
    // The area must lie inside both the picture and the window, since the window cuts off a larger
    // picture. RGB32 matches the 4-byte pixels that sharedPart steps over.
    if (picture.isNull() || picture.format() != QImage::Format_RGB32 ||
        !picture.rect().contains(inPicture) || !shown->rect().contains(inPicture)) {
        return QImage();
    }
    return sharedPart(picture, inPicture);
}

}  // namespace platform
