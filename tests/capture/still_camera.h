#pragma once

// A camera for tests that shows one known picture forever.

#include <QImage>
#include <QString>
#include <string>

// Every pixel of the picture tells where it lies, so that a frame that is
// moved, scaled or cut shows in any pixel.
QRgb coordinateColour(int x, int y);
QImage coordinatePicture(int width, int height);

// A GStreamer source description that repeats `picture`, kept as a PNG file
// in `folder`.
std::string stillCameraSource(const QImage& picture, const QString& folder);
