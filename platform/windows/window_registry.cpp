#include "platform/windows/window_registry.h"

#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <unordered_map>

namespace platform {
namespace {

struct Entry {
    QPointer<QWidget> widget;
    WindowProcedure procedure;
};

struct Registry {
    std::uintptr_t lastHandle = 0;
    std::unordered_map<std::uintptr_t, Entry> entries;
};

Registry& registry() {
    static Registry instance;
    return instance;
}

std::uintptr_t keyOf(HWND window) {
    return reinterpret_cast<std::uintptr_t>(window);
}

const Entry* liveEntry(HWND window) {
    const auto found = registry().entries.find(keyOf(window));
    if (found == registry().entries.end() || found->second.widget.isNull()) {
        return nullptr;
    }
    return &found->second;
}

}  // namespace

HWND registerWindow(QWidget* widget, WindowProcedure procedure) {
    const std::uintptr_t key = ++registry().lastHandle;
    registry().entries[key] = Entry{widget, std::move(procedure)};
    const HWND handle = reinterpret_cast<HWND>(key);
    QObject::connect(widget, &QObject::destroyed, [handle] { unregisterWindow(handle); });
    return handle;
}

void unregisterWindow(HWND window) {
    registry().entries.erase(keyOf(window));
}

QWidget* widgetOf(HWND window) {
    const Entry* entry = liveEntry(window);
    return entry == nullptr ? nullptr : entry->widget.data();
}

HWND handleOf(const QWidget* widget) {
    for (const auto& [key, entry] : registry().entries) {
        if (entry.widget.data() == widget) {
            return reinterpret_cast<HWND>(key);
        }
    }
    return nullptr;
}

LRESULT sendToWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const Entry* entry = liveEntry(window);
    if (entry == nullptr || !entry->procedure) {
        return 0;
    }
    // A copy, since the procedure may destroy the window and so its entry.
    const WindowProcedure procedure = entry->procedure;
    return procedure(message, wParam, lParam);
}

}  // namespace platform
