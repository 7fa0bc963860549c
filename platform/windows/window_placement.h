#pragma once

// Inside the platform layer only: where a window goes on the screen. A window
// is moved by the least amount that puts all of its frame, title bar and
// borders included, on the screen's available area; one larger than that
// area keeps its top-left corner, with the caption, on it. Places are client
// areas in screen coordinates.

#include <QMargins>
#include <QRect>

namespace platform {

// The client area `client`, with `frame` around it, moved onto `available`.
QRect placeOnArea(const QRect& client, const QMargins& frame, const QRect& available);

// The same for a window beside its owner, whose frame is `ownerFrame`: it
// stays on the side of the owner where `client` lies, clear of the owner's
// frame, or else goes to the other side; where it fits on neither side it is
// only moved onto the area.
QRect placeBesideOwner(const QRect& client, const QMargins& frame, const QRect& ownerFrame,
                       const QRect& available);

}  // namespace platform
