#pragma once

// Inside the platform layer only: what icon handles stand for.

#include <QIcon>

#include "platform/api/win_types.h"

namespace platform {

struct Icon {
    QIcon icon;
};

// nullptr for a handle that is no icon.
const QIcon* iconOf(HICON handle);

}  // namespace platform
