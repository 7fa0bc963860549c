#pragma once

// Inside the platform layer only: what the windows library keeps between
// calls. The window system's start-up makes it once the Qt application
// exists and its shut-down releases it before the application goes. Outside
// that span there is no state, and every call fails as it does for a handle
// that is gone, so the static objects of a program may still release their
// handles at exit.

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/api/win_types.h"
#include "platform/windows/dialog_keys.h"
#include "platform/windows/window_registry.h"

namespace platform {

class DialogWindow;

struct RegisteredWindow {
    QPointer<QWidget> widget;
    WindowProcedure procedure;
};

struct WindowsState {
    std::uintptr_t lastWindowHandle = 0;
    std::unordered_map<std::uintptr_t, RegisteredWindow> windows;
    // The live dialog windows, oldest first.
    std::vector<DialogWindow*> dialogWindows;
    QPointer<DialogWindow> lastActivatedDialog;
    std::unique_ptr<QObject> dialogKeys;
    KeyInHand keyInHand;
    DWORD lastError = ERROR_SUCCESS;
};

// nullptr before start-up and after shut-down.
WindowsState* windowsState();

// For the window system's start-up and shut-down only. Releasing closes the
// windows left open first.
void makeWindowsState();
void releaseWindowsState();

}  // namespace platform
