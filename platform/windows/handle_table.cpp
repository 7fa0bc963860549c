/*
 * Hands out object handles by incrementing a counter kept in the shared window system state.
 */
#include "platform/windows/handle_table.h"

#include "platform/windows/window_system_state.h"

namespace platform {

std::uintptr_t nextObjectHandle() {
    return ++windowSystemState()->lastObjectHandle;
}

}  // namespace platform
