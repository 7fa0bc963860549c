/*
 * Keyboard navigation for dialog windows: tab stops are found among the dialog's Qt children in
 * creation order, moving between them wraps round the ends, and IsDialogMessageA maps Tab, Enter
 * and Esc on WM_KEYDOWN to focus moves, button clicks or WM_COMMAND messages. GetKeyState supplies
 * the Shift state, so inside routed keys it is the modifier state of the key being handled.
 */
#include "platform/windows/dialog_navigation.h"

#include <QPushButton>
#include <vector>

#include "platform/api/dialog_keys.h"
#include "platform/api/dialog_navigation.h"
#include "platform/api/window.h"
#include "platform/windows/window_registry.h"

namespace platform {
namespace {

bool isTabStop(const QWidget* control) {
    // Only widgets with the tab focus bit, which controls with WS_TABSTOP get, count; isHidden
    // rather than isVisible keeps controls of a dialog not yet shown.
    return control->focusPolicy() & Qt::TabFocus && control->isEnabled() && !control->isHidden();
}

// The dialog's tab stops in the order of the template, which is the order
// the controls were created in.
std::vector<QWidget*> tabStopsOf(QWidget* dialog) {
    std::vector<QWidget*> tabStops;
    for (QObject* child : dialog->children()) {
        if (child->isWidgetType() && isTabStop(static_cast<QWidget*>(child))) {
            tabStops.push_back(static_cast<QWidget*>(child));
        }
    }
    return tabStops;
}

void pressEnter(HWND dialog, QWidget* window) {
    auto* focusedButton = qobject_cast<QPushButton*>(window->focusWidget());
    if (focusedButton != nullptr) {
        focusedButton->click();
        return;
    }
    // With no focused push button, Enter acts as the dialog's OK command, with no control handle
    // in lParam.
    sendToWindow(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
}

}  // namespace

void focusControl(HWND control) {
    SetFocus(control);
    // Edit fields select all of their text; other controls ignore it.
    SendMessageA(control, EM_SETSEL, 0, -1);
}

}  // namespace platform

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
    QWidget* window = platform::widgetOf(dialog);
    if (window == nullptr) {
        return nullptr;
    }
    const std::vector<QWidget*> tabStops = platform::tabStopsOf(window);
    if (tabStops.empty()) {
        return nullptr;
    }
    const QWidget* current = platform::widgetOf(control);
    const int count = static_cast<int>(tabStops.size());
    // A control that is not a tab stop starts at the last stop going forward and the first going
    // back, so the answer is the first stop forward or the last one back.
    int index = previous ? 0 : count - 1;
    for (int i = 0; i < count; ++i) {
        if (tabStops[i] == current) {
            index = i;
        }
    }
    // Going back adds count − 1, which is one step back modulo count: with 3 stops and index 0,
    // the answer is index 2.
    const int next = (index + (previous ? count - 1 : 1)) % count;
    return platform::handleOf(tabStops[next]);
}

BOOL IsDialogMessageA(HWND dialog, MSG* message) {
    QWidget* window = platform::widgetOf(dialog);
    // Only WM_KEYDOWN is handled; WM_SYSKEYDOWN and other messages answer FALSE.
    if (window == nullptr || message == nullptr || message->message != WM_KEYDOWN) {
        return FALSE;
    }
    switch (message->wParam) {
        case VK_TAB: {
            // GetKeyState reads the modifiers of the key being routed, so Shift+Tab moves
            // backwards.
            const bool backwards = GetKeyState(VK_SHIFT) < 0;
            const HWND focused = platform::handleOf(window->focusWidget());
            platform::focusControl(GetNextDlgTabItem(dialog, focused, backwards));
            return TRUE;
        }
        case VK_RETURN:
            platform::pressEnter(dialog, window);
            return TRUE;
        case VK_ESCAPE:
            // Esc sends IDCANCEL with no control handle.
            platform::sendToWindow(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
            return TRUE;
        default:
            return FALSE;
    }
}
