#include "platform/windows/window_system_state.h"

#include <algorithm>

namespace platform {
namespace {

// The window system is used from the user-interface thread only.
WindowSystemState* current = nullptr;

// Oldest first, so that an owner goes before the windows it owns and takes
// them with it.
std::vector<QPointer<QWidget>> windowsOldestFirst(const WindowSystemState& state) {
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

void closeWindows(const WindowSystemState& state) {
    for (const QPointer<QWidget>& window : windowsOldestFirst(state)) {
        delete window.data();
    }
}

}  // namespace

WindowSystemState* windowSystemState() {
    return current;
}

void makeWindowSystemState() {
    current = new WindowSystemState;
}

void releaseWindowSystemState() {
    if (current == nullptr) {
        return;
    }
    // Windows leave the registry and the dialog list as they go, so the
    // state stays in place until they have gone.
    closeWindows(*current);
    current->dialogKeys.reset();
    const std::unique_ptr<WindowSystemState> state(current);
    current = nullptr;
    state->contexts.clear();
    state->bitmaps.clear();
    state->icons.clear();
    state->glyphCells.clear();
    state->laidOutTexts.clear();
    state->defaultFont.reset();
}

}  // namespace platform
