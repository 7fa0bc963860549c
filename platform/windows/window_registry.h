#pragma once

// Inside the platform layer only: the table that turns handles into the Qt
// objects behind them. Handles are numbers counted up from 1 and never
// reused, so a stale or made-up handle simply finds nothing.

#include <functional>

#include "platform/api/win_types.h"

class QWidget;

namespace platform {

// Receives what SendMessageA sends to a window.
using WindowProcedure = std::function<LRESULT(UINT message, WPARAM wParam, LPARAM lParam)>;

// nullptr while the window system is not running.
HWND registerWindow(QWidget* widget, WindowProcedure procedure);
// The window is gone: its handle stops being a window.
void unregisterWindow(HWND window);
// nullptr when the handle is not, or no longer, a window.
QWidget* widgetOf(HWND window);
HWND handleOf(const QWidget* widget);
LRESULT sendToWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace platform
