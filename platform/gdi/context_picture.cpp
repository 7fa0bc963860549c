/*
 * Finds the RGB32 image under a painter, and the part of it that the painter's clip leaves open.
 */
#include "platform/gdi/context_picture.h"

namespace platform {

QImage* pictureOf(QPainter* painter) {
    QPaintDevice* device = painter != nullptr ? painter->device() : nullptr;
    if (device == nullptr || device->devType() != QInternal::Image) {
        return nullptr;
    }
    auto* picture = static_cast<QImage*>(device);
    // Other formats give nullptr, since pixel copiers move four bytes per pixel.
    return picture->format() == QImage::Format_RGB32 ? picture : nullptr;
}

QRegion drawableArea(const QPainter& painter, const QImage& picture) {
    const QRegion whole(picture.rect());
    return painter.hasClipping() ? painter.clipRegion().intersected(whole) : whole;
}

}  // namespace platform
