#pragma once

// Inside the platform layer only: the code GetLastError reports.

#include "platform/api/win_types.h"

namespace platform {

void setLastError(DWORD code);

}  // namespace platform
