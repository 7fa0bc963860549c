#include "platform/windows/last_error.h"

#include "platform/windows/windows_state.h"

namespace platform {

void setLastError(DWORD code) {
    WindowsState* state = windowsState();
    if (state != nullptr) {
        state->lastError = code;
    }
}

}  // namespace platform
