#pragma once

// Where a window goes on the screen. A window is moved by the least amount
// that puts all of its frame, title bar and borders included, on the
// screen's available area; one larger than that area keeps its top-left
// corner, with the caption, on it. Places are client areas in screen
// coordinates.

#include <QMargins>
#include <QObject>
#include <QRect>

// The client area `client`, with `frame` around it, moved onto `available`.
QRect placeOnArea(const QRect& client, const QMargins& frame, const QRect& available);

// The same for a window beside its owner, whose frame is `ownerFrame`: it
// stays on the side of the owner where `client` lies, clear of the owner's
// frame, or else goes to the other side; where it fits on neither side it is
// only moved onto the area.
QRect placeBesideOwner(const QRect& client, const QMargins& frame, const QRect& ownerFrame,
                       const QRect& available);

class QWidget;
class QWindow;

// Keeps a window at its place: its client area at `place`, from the screen's
// corner or, for a window with an owner, from the owner's client area and
// beside the owner. Until the window manager has put its frame around a
// window the frame is not known, so the window is placed again once it is
// on the screen.
class ScreenPlace : public QObject {
  public:
    ScreenPlace(QWidget* window, const QRect& place, QWidget* owner = nullptr);

    // Shows the window in its place; an owned window once its owner is on the
    // screen, as the window manager takes a window as transient for its owner
    // only then.
    void show();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void placeNow();

    QWidget* window_;
    QRect place_;
    QWidget* owner_;
    QMargins placedWithFrame_;
    bool placedInFrame_ = false;
    bool waitingForOwner_ = false;
};
