#pragma once

// The error code of the last call that failed. Free of Qt.

#include "platform/api/win_types.h"

DWORD GetLastError();
