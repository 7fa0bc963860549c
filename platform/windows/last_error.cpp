#include "platform/windows/last_error.h"

#include "platform/api/last_error.h"

namespace platform {
namespace {

// The window system is used from the user-interface thread only.
DWORD lastError = ERROR_SUCCESS;

}  // namespace

void setLastError(DWORD code) {
    lastError = code;
}

}  // namespace platform

DWORD GetLastError() {
    return platform::lastError;
}
