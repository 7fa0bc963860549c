#pragma once

// Inside the platform layer only: what device-context and bitmap handles
// stand for.

#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include "platform/api/win_types.h"

namespace platform {

struct Bitmap {
    QImage image;
};

// A window context reads what its window shows; a paint context draws into
// the window's client picture; a memory context draws into its bitmap.
class DeviceContext {
  public:
    enum class Kind { Window, Paint, Memory };

    // Every piece of state, since the object may have served an earlier
    // handle. Only a paint context is clipped, to the area it paints.
    void start(Kind kind, QWidget* window, QImage* surface);
    void clipTo(const QRect& area);
    void finish();

    Kind kind() const { return kind_; }
    // nullptr once the window is gone, and for memory contexts.
    QWidget* window() const { return window_.data(); }
    // Begun on first use; nullptr when there is nothing to draw on: the
    // window has gone, has no client picture, or no bitmap is selected.
    QPainter* painter();
    bool isPainting() const { return painter_.isActive(); }
    // Whether painter() has something to draw on.
    bool canDraw() const;
    // The surface becomes `picture`, sharing its pixels until either is
    // written to, as if `picture` had been drawn over all of it.
    void takePicture(const QImage& picture);
    // Ends the painting on the old surface.
    void setSurface(QImage* surface);
    const QImage* surface() const;

    HGDIOBJ selectedBitmap = nullptr;
    COLORREF textColour = 0;

  private:
    Kind kind_ = Kind::Memory;
    QPointer<QWidget> window_;
    QImage* surface_ = nullptr;
    bool clipped_ = false;
    QRect clip_;
    QPainter painter_;
};

// nullptr handle and context while the window system is not running.
HDC addContext(DeviceContext*& context);
DeviceContext* contextOf(HDC handle);
// Finishes the context; false for a handle that is no context.
bool removeContext(HDC handle);

// nullptr while the window system is not running.
HBITMAP addBitmap(const QImage& image);
Bitmap* bitmapOf(HGDIOBJ handle);
inline Bitmap* bitmapOf(HBITMAP handle) {
    return bitmapOf(reinterpret_cast<HGDIOBJ>(handle));
}
// False for a handle that is no bitmap, and for a bitmap still selected
// into a context.
bool removeBitmap(HGDIOBJ handle);

}  // namespace platform
