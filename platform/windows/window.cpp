/*
 * Implements the Win32 window calls on Qt widgets found through the handle registry. Each call
 * turns the handle into its widget, noting ERROR_INVALID_HANDLE when there is none, and maps the
 * request onto that widget; dialog windows collect invalidated areas and paint through their
 * WM_PAINT path.
 */
#include "platform/api/window.h"

#include <QWidget>

#include "platform/windows/controls.h"
#include "platform/windows/dialog_window.h"
#include "platform/windows/last_error.h"
#include "platform/windows/rect_conversion.h"
#include "platform/windows/window_registry.h"

namespace {

// The window, or nullptr with the error noted.
QWidget* windowOf(HWND window) {
    QWidget* widget = platform::widgetOf(window);
    if (widget == nullptr) {
        platform::setLastError(ERROR_INVALID_HANDLE);
    }
    return widget;
}

}  // namespace

// Unlike the other calls, it notes no error for a bad handle.
BOOL IsWindow(HWND window) {
    return platform::widgetOf(window) != nullptr;
}

BOOL IsIconic(HWND window) {
    const QWidget* widget = windowOf(window);
    return widget != nullptr && widget->isMinimized();
}

// Any command but SW_HIDE shows the window; the result is whether it was visible before the call.
BOOL ShowWindow(HWND window, int command) {
    QWidget* widget = windowOf(window);
    if (widget == nullptr) {
        return FALSE;
    }
    const bool wasVisible = widget->isVisible();
    widget->setVisible(command != SW_HIDE);
    return wasVisible;
}

// Deleting a null widget does nothing, so a bad handle just returns FALSE; the registry drops the
// handle once the widget is destroyed.
BOOL DestroyWindow(HWND window) {
    QWidget* widget = windowOf(window);
    delete widget;
    return widget != nullptr;
}

BOOL GetClientRect(HWND window, LPRECT rect) {
    const QWidget* widget = windowOf(window);
    if (widget == nullptr || rect == nullptr) {
        return FALSE;
    }
    *rect = platform::toRect(widget->rect());
    return TRUE;
}

BOOL InvalidateRect(HWND window, LPCRECT rect, BOOL erase) {
    QWidget* widget = windowOf(window);
    if (widget == nullptr) {
        return FALSE;
    }
    // A null rectangle stands for the whole client area.
    const QRect area = rect == nullptr ? widget->rect() : platform::toQRect(*rect);
    platform::DialogWindow* dialog = platform::dialogWindowOf(widget);
    // A dialog window keeps the area and sends WM_PAINT later from a posted event; any other
    // widget is simply updated by Qt.
    if (dialog != nullptr) {
        dialog->invalidate(area, erase != FALSE);
    } else {
        widget->update(area);
    }
    return TRUE;
}

LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return platform::sendToWindow(window, message, wParam, lParam);
}

BOOL EnableWindow(HWND window, BOOL enable) {
    QWidget* widget = windowOf(window);
    if (widget == nullptr) {
        return FALSE;
    }
    // The result is whether the window was disabled before the call, not whether it is enabled
    // now.
    const bool wasDisabled = !widget->isEnabled();
    widget->setEnabled(enable != FALSE);
    return wasDisabled;
}

BOOL IsWindowEnabled(HWND window) {
    const QWidget* widget = windowOf(window);
    return widget != nullptr && widget->isEnabled();
}

HWND SetFocus(HWND window) {
    QWidget* widget = windowOf(window);
    if (widget == nullptr) {
        return nullptr;
    }
    // The focus within the control's own window, which takes it over when
    // it is activated.
    const HWND before = platform::handleOf(widget->window()->focusWidget());
    widget->setFocus(Qt::OtherFocusReason);
    return before;
}

// Only direct children carrying the control id property are searched, and the first match wins.
HWND GetDlgItem(HWND dialog, int id) {
    const QWidget* window = windowOf(dialog);
    if (window == nullptr) {
        return nullptr;
    }
    for (const QObject* child : window->children()) {
        const QVariant controlId = child->property(platform::kControlIdProperty);
        if (child->isWidgetType() && controlId.isValid() && controlId.toInt() == id) {
            return platform::handleOf(static_cast<const QWidget*>(child));
        }
    }
    platform::setLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
}

// Gives the last activated dialog when it is still visible and is the given window or is owned by
// it through a chain of dialogs; in every other case the window itself.
HWND GetLastActivePopup(HWND window) {
    const platform::DialogWindow* active = platform::DialogWindow::lastActivated();
    const QWidget* widget = platform::widgetOf(window);
    if (widget == nullptr || active == nullptr || !active->isVisible()) {
        return window;
    }
    // Each step goes to a dialog's owner; the walk ends at a widget that is no dialog window.
    for (const QWidget* owner = active; owner != nullptr;) {
        if (owner == widget) {
            return active->handle();
        }
        const platform::DialogWindow* dialog = platform::dialogWindowOf(owner);
        owner = dialog != nullptr ? dialog->owner() : nullptr;
    }
    return window;
}
