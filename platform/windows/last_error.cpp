#include "platform/windows/last_error.h"

#include "platform/api/last_error.h"
#include "platform/windows/window_system_state.h"

namespace platform {

void setLastError(DWORD code) {
    WindowSystemState* state = windowSystemState();
    if (state != nullptr) {
        state->lastError = code;
    }
}

}  // namespace platform

DWORD GetLastError() {
    const platform::WindowSystemState* state = platform::windowSystemState();
    return state == nullptr ? ERROR_SUCCESS : state->lastError;
}
