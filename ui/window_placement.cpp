/*
 * Places a window so that its whole frame lies on the screen's available area and, for a window
 * with an owner, beside that owner. placeOnArea clamps the framed rectangle on each axis
 * separately. placeBesideOwner starts from that result and then moves the window only sideways,
 * into the span left or right of the owner's frame. ScreenPlace applies these functions with
 * whatever frame margins are known at the time. It watches Expose events on the window and its
 * owner, places the window again at its first exposure if the margins have changed, and holds back
 * show() until the owner is exposed.
 */
#include "ui/window_placement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <array>

namespace {

// The frame's left or top edge nearest `start` that keeps a frame of `length`
// inside [first, end); the first edge where the frame is longer than that.
int edgeInside(int start, int length, int first, int end) {
    // With start 1900, length 300 and area [0, 1920), min gives 1620 and max keeps 1620. With
    // length 2000, min gives -80 and max raises it to 0, the first edge.
    return std::max(first, std::min(start, end - length));
}

// The frame's left edges between `lowest` and `highest`.
struct Span {
    int lowest;
    int highest;
};

QMargins frameMarginsOf(const QWidget* window) {
    const QWindow* handle = window->windowHandle();
    return handle != nullptr ? handle->frameMargins() : QMargins();
}

}  // namespace

QRect placeOnArea(const QRect& client, const QMargins& frame, const QRect& available) {
    const QRect framed = client.marginsAdded(frame);
    // The end is right() + 1, because QRect's right() is the last pixel inside the rectangle.
    const int left =
        edgeInside(framed.left(), framed.width(), available.left(), available.right() + 1);
    const int top =
        edgeInside(framed.top(), framed.height(), available.top(), available.bottom() + 1);
    // The client area moves by as much as its frame did, so the margins stay around it.
    return client.translated(left - framed.left(), top - framed.top());
}

QRect placeBesideOwner(const QRect& client, const QMargins& frame, const QRect& ownerFrame,
                       const QRect& available) {
    const QRect onArea = placeOnArea(client, frame, available);
    const QRect framed = onArea.marginsAdded(frame);
    // The left edge may run from the area's left up to where the frame's right edge meets the
    // owner's left. For an owner at 500 and a frame 300 wide, that is up to 200.
    const Span leftOfOwner{available.left(), ownerFrame.left() - framed.width()};
    const Span rightOfOwner{ownerFrame.right() + 1, available.right() + 1 - framed.width()};
    // The starting side follows the client's centre compared with the owner's centre.
    const bool startsLeft = client.center().x() < ownerFrame.center().x();
    const std::array<Span, 2> sides = startsLeft ? std::array<Span, 2>{leftOfOwner, rightOfOwner}
                                                 : std::array<Span, 2>{rightOfOwner, leftOfOwner};
    for (const Span& side : sides) {
        // A span whose lowest edge is above its highest means the frame does not fit on that side.
        if (side.lowest <= side.highest) {
            // Clamping keeps the left edge as near as possible to where it was; the top from
            // placeOnArea is not changed.
            const int left = std::clamp(framed.left(), side.lowest, side.highest);
            return onArea.translated(left - framed.left(), 0);
        }
    }
    return onArea;
}

ScreenPlace::ScreenPlace(QWidget* window, const QRect& place, QWidget* owner)
    : QObject(window), window_(window), place_(place), owner_(owner) {
    // Some platforms know the frame before the window is on the screen.
    window_->winId();
    // winId() above creates the native window, so windowHandle() is not null here.
    window_->windowHandle()->installEventFilter(this);
    if (owner_ != nullptr) {
        owner_->winId();
        owner_->windowHandle()->installEventFilter(this);
        // The window manager keeps a transient window above its owner and
        // minimises it along.
        window_->windowHandle()->setTransientParent(owner_->windowHandle());
    }
    placeNow();
}

void ScreenPlace::show() {
    if (owner_ != nullptr && !owner_->windowHandle()->isExposed()) {
        waitingForOwner_ = true;
        return;
    }
    waitingForOwner_ = false;
    // Once the window has been exposed, later calls to show keep whatever geometry it has at that
    // point.
    if (!placedInFrame_) {
        placeNow();
    }
    window_->show();
}

bool ScreenPlace::eventFilter(QObject* watched, QEvent* event) {
    // The filter always returns false, so every event still reaches its window.
    if (event->type() != QEvent::Expose) {
        return false;
    }
    auto* exposed = static_cast<QWindow*>(watched);
    if (!exposed->isExposed()) {
        return false;
    }
    // Only the first exposure counts, and the window is placed again only if its margins differ
    // from those it was placed with.
    if (exposed == window_->windowHandle() && !placedInFrame_) {
        placedInFrame_ = true;
        if (frameMarginsOf(window_) != placedWithFrame_) {
            placeNow();
        }
    } else if (owner_ != nullptr && exposed == owner_->windowHandle() && waitingForOwner_) {
        // show checks the owner's exposure again before it shows the window.
        show();
    }
    return false;
}

void ScreenPlace::placeNow() {
    // The margins are recorded so the first exposure can tell whether they have changed since.
    placedWithFrame_ = frameMarginsOf(window_);
    if (owner_ == nullptr) {
        const QScreen* screen = QGuiApplication::primaryScreen();
        // Without an owner, place_ counts from the primary screen's top-left corner.
        window_->setGeometry(placeOnArea(place_.translated(screen->geometry().topLeft()),
                                         placedWithFrame_, screen->availableGeometry()));
        return;
    }
    const QRect ownerFrame = owner_->geometry().marginsAdded(frameMarginsOf(owner_));
    // mapToGlobal(0, 0) is the owner's client corner in screen coordinates; the area used is that
    // of the owner's screen.
    window_->setGeometry(placeBesideOwner(place_.translated(owner_->mapToGlobal(QPoint(0, 0))),
                                          placedWithFrame_, ownerFrame,
                                          owner_->screen()->availableGeometry()));
}
