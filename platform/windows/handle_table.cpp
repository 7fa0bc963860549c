#include "platform/windows/handle_table.h"

namespace platform {

std::uintptr_t nextObjectHandle() {
    static std::uintptr_t lastHandle = 0;
    return ++lastHandle;
}

}  // namespace platform
