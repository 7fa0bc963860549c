#include "platform/windows/window_placement.h"

#include <algorithm>
#include <array>

namespace platform {
namespace {

// The frame's left or top edge nearest `start` that keeps a frame of `length`
// inside [first, end); the first edge where the frame is longer than that.
int edgeInside(int start, int length, int first, int end) {
    return std::max(first, std::min(start, end - length));
}

// The frame's left edges between `lowest` and `highest`.
struct Span {
    int lowest;
    int highest;
};

}  // namespace

QRect placeOnArea(const QRect& client, const QMargins& frame, const QRect& available) {
    const QRect framed = client.marginsAdded(frame);
    const int left =
        edgeInside(framed.left(), framed.width(), available.left(), available.right() + 1);
    const int top =
        edgeInside(framed.top(), framed.height(), available.top(), available.bottom() + 1);
    return client.translated(left - framed.left(), top - framed.top());
}

QRect placeBesideOwner(const QRect& client, const QMargins& frame, const QRect& ownerFrame,
                       const QRect& available) {
    const QRect onArea = placeOnArea(client, frame, available);
    const QRect framed = onArea.marginsAdded(frame);
    const Span leftOfOwner{available.left(), ownerFrame.left() - framed.width()};
    const Span rightOfOwner{ownerFrame.right() + 1, available.right() + 1 - framed.width()};
    const bool startsLeft = client.center().x() < ownerFrame.center().x();
    const std::array<Span, 2> sides = startsLeft ? std::array<Span, 2>{leftOfOwner, rightOfOwner}
                                                 : std::array<Span, 2>{rightOfOwner, leftOfOwner};
    for (const Span& side : sides) {
        if (side.lowest <= side.highest) {
            const int left = std::clamp(framed.left(), side.lowest, side.highest);
            return onArea.translated(left - framed.left(), 0);
        }
    }
    return onArea;
}

}  // namespace platform
