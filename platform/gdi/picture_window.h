#pragma once

// Inside the platform layer only: a window that shows one picture at its
// top-left corner, so that what it shows there can be read without painting
// it again.

#include <QImage>
#include <QWidget>

namespace platform {

class PictureWindow : public QWidget {
  public:
    using QWidget::QWidget;

    // The picture shown, sharing the pixels the window paints from; a null
    // image while it shows none. Nothing of the window covers the picture.
    virtual QImage shownPicture() const = 0;
};

// What `window` shows in `area` (in its own pixels), sharing the pixels of
// the picture window that shows all of that area and lies under nothing
// else; a null image where the area needs a paint to be known.
QImage shownWithoutPainting(const QWidget& window, const QRect& area);

}  // namespace platform
