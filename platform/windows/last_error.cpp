/*
 * Keeps the code of the last failed call in the shared windows state, where GetLastError reads it
 * back.
 */
#include "platform/windows/last_error.h"

#include "platform/api/last_error.h"
#include "platform/windows/windows_state.h"

namespace platform {

void setLastError(DWORD code) {
    WindowsState* state = windowsState();
    if (state != nullptr) {
        state->lastError = code;
    }
}

}  // namespace platform

// Without that state it reports ERROR_SUCCESS, and setLastError stores nothing.
DWORD GetLastError() {
    const platform::WindowsState* state = platform::windowsState();
    return state == nullptr ? ERROR_SUCCESS : state->lastError;
}
