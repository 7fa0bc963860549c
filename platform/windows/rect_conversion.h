#pragma once

// Inside the platform layer only: rectangles both ways. A RECT's right and
// bottom edges lie just outside it.

#include <QRect>

#include "platform/api/win_types.h"

namespace platform {

inline QRect toQRect(const RECT& rect) {
    return QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

inline RECT toRect(const QRect& rect) {
    return RECT{rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
}

}  // namespace platform
