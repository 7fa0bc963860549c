/*
 * Maps handles to their widgets and window procedures in the shared windows state. registerWindow
 * hands out a freshly counted handle and drops it again once the widget is destroyed; every lookup
 * goes through liveEntry, which also rejects an entry whose widget is already gone.
 */
#include "platform/windows/window_registry.h"

#include "platform/windows/windows_state.h"

namespace platform {
namespace {

std::uintptr_t keyOf(HWND window) {
    return reinterpret_cast<std::uintptr_t>(window);
}

const RegisteredWindow* liveEntry(HWND window) {
    WindowsState* state = windowsState();
    if (state == nullptr) {
        return nullptr;
    }
    const auto found = state->windows.find(keyOf(window));
    // The QPointer is null once its widget is deleted, so such an entry counts as missing even
    // before it is erased.
    if (found == state->windows.end() || found->second.widget.isNull()) {
        return nullptr;
    }
    return &found->second;
}

}  // namespace

HWND registerWindow(QWidget* widget, WindowProcedure procedure) {
    WindowsState* state = windowsState();
    if (state == nullptr) {
        return nullptr;
    }
    // Pre-incrementing the counter gives each registration a number above every earlier one, so no
    // handle is reused.
    const std::uintptr_t key = ++state->lastWindowHandle;
    state->windows[key] = RegisteredWindow{widget, std::move(procedure)};
    const HWND handle = reinterpret_cast<HWND>(key);
    // Without a context object, this connection lasts as long as the widget itself.
    QObject::connect(widget, &QObject::destroyed, [handle] { unregisterWindow(handle); });
    return handle;
}

void unregisterWindow(HWND window) {
    WindowsState* state = windowsState();
    if (state != nullptr) {
        state->windows.erase(keyOf(window));
    }
}

QWidget* widgetOf(HWND window) {
    const RegisteredWindow* entry = liveEntry(window);
    return entry == nullptr ? nullptr : entry->widget.data();
}

HWND handleOf(const QWidget* widget) {
    const WindowsState* state = windowsState();
    if (state == nullptr) {
        return nullptr;
    }
    // A linear search over every registered window.
    for (const auto& [key, entry] : state->windows) {
        if (entry.widget.data() == widget) {
            return reinterpret_cast<HWND>(key);
        }
    }
    return nullptr;
}

LRESULT sendToWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const RegisteredWindow* entry = liveEntry(window);
    // An unknown handle or an empty procedure gives 0.
    if (entry == nullptr || !entry->procedure) {
        return 0;
    }
    // A copy, since the procedure may destroy the window and so its entry.
    const WindowProcedure procedure = entry->procedure;
    return procedure(message, wParam, lParam);
}

}  // namespace platform
