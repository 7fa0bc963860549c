/*
 * Hands out handles from one shared counter; the first is 1.
 */
#include "platform/gdi/handle_table.h"

#include "platform/gdi/gdi_state.h"

namespace platform {

std::uintptr_t nextObjectHandle() {
    return ++gdiState()->lastObjectHandle;
}

}  // namespace platform
