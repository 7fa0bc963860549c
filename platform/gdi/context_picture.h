#pragma once

// Inside the platform layer only: the picture under a context's painter, for
// the calls that write its pixels themselves instead of drawing through Qt.

#include <QImage>
#include <QPainter>
#include <QRegion>

namespace platform {

// The pictures' pixels, 32 bits each.
constexpr int kBytesPerPixelOf32Bit = 4;

// A window's client picture or a bitmap, 32-bit and drawn on without a
// transform; nullptr for anything else.
QImage* pictureOf(QPainter* painter);
// What the painter may draw on: a paint context keeps to the area it paints.
QRegion drawableArea(const QPainter& painter, const QImage& picture);

}  // namespace platform
