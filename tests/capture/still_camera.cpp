#include "tests/capture/still_camera.h"

#include <QDir>

QRgb coordinateColour(int x, int y) {
    return qRgb(x & 0xFF, y & 0xFF, (x >> 8) | (y >> 8) << 4);
}

QImage coordinatePicture(int width, int height) {
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            picture.setPixel(x, y, coordinateColour(x, y));
        }
    }
    return picture;
}

std::string stillCameraSource(const QImage& picture, const QString& folder) {
    const QString file = QDir(folder).filePath("still.png");
    picture.save(file, "PNG");
    return "filesrc location=\"" + file.toStdString() + "\" ! pngdec ! imagefreeze";
}
