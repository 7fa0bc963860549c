#pragma once

// Inside the platform layer only: why the last call that failed did, as
// the tests read it.

#include "platform/api/win_types.h"

namespace platform {

void setLastError(DWORD code);

}  // namespace platform
