#include "platform/windows/windows_state.h"

#include <algorithm>
#include <memory>

namespace platform {
namespace {

// The window system is used from the user-interface thread only.
WindowsState* current = nullptr;

// Oldest first, so that an owner goes before the windows it owns and takes
// them with it.
std::vector<QPointer<QWidget>> windowsOldestFirst(const WindowsState& state) {
    std::vector<std::uintptr_t> handles;
    for (const auto& [handle, window] : state.windows) {
        handles.push_back(handle);
    }
    std::sort(handles.begin(), handles.end());
    std::vector<QPointer<QWidget>> windows;
    for (const std::uintptr_t handle : handles) {
        windows.push_back(state.windows.at(handle).widget);
    }
    return windows;
}

void closeWindows(const WindowsState& state) {
    for (const QPointer<QWidget>& window : windowsOldestFirst(state)) {
        delete window.data();
    }
}

}  // namespace

WindowsState* windowsState() {
    return current;
}

void makeWindowsState() {
    current = new WindowsState;
}

void releaseWindowsState() {
    if (current == nullptr) {
        return;
    }
    // Windows leave the registry and the dialog list as they go, so the
    // state stays in place until they have gone.
    closeWindows(*current);
    current->dialogKeys.reset();
    const std::unique_ptr<WindowsState> state(current);
    current = nullptr;
}

}  // namespace platform
