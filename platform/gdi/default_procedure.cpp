/*
 * Default message processing for windows and dialogs. DefWindowProcA handles painting, icons, the
 * icon background, F1 and closing, and returns 0 for anything else. DefDlgProcA turns a close into
 * a Cancel command and passes every other message on to DefWindowProcA. Icons are kept as widget
 * properties, so WM_SETICON can answer with the icon it replaces.
 */
#include "platform/api/default_procedure.h"

#include <QPainter>
#include <QWidget>

#include "platform/api/dialog_keys.h"
#include "platform/api/paint.h"
#include "platform/api/window.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/icons.h"
#include "platform/windows/window_registry.h"

namespace {

// A window remembers the icons it was given, to answer the one before.
constexpr const char* kIconProperties[] = {"smallIcon", "bigIcon"};

// A window without a paint handler still goes through BeginPaint and EndPaint with nothing drawn;
// EndPaint is skipped when BeginPaint gives no context.
LRESULT paintNothing(HWND window) {
    PAINTSTRUCT paint;
    if (BeginPaint(window, &paint) != nullptr) {
        EndPaint(window, &paint);
    }
    return 0;
}

LRESULT setIcon(HWND window, WPARAM size, HICON icon) {
    QWidget* widget = platform::widgetOf(window);
    const QIcon* image = platform::iconOf(icon);
    // size indexes kIconProperties, so a size above ICON_BIG returns 0 and changes nothing.
    if (widget == nullptr || size > ICON_BIG) {
        return 0;
    }
    const char* property = kIconProperties[size];
    // An unset property reads as 0, so the first icon given to a window answers a null previous
    // icon.
    const auto before = widget->property(property).value<quintptr>();
    // The handle is stored even when iconOf does not know it; in that case the window icon is
    // cleared.
    widget->setProperty(property, QVariant::fromValue(reinterpret_cast<quintptr>(icon)));
    // Qt's window icon holds both sizes and picks one itself.
    widget->setWindowIcon(image != nullptr ? *image : QIcon());
    return static_cast<LRESULT>(before);
}

LRESULT eraseBackground(HWND window, HDC context) {
    const QWidget* widget = platform::widgetOf(window);
    platform::DeviceContext* target = platform::contextOf(context);
    QPainter* painter = target != nullptr ? target->painter() : nullptr;
    if (widget == nullptr || painter == nullptr) {
        return FALSE;
    }
    painter->fillRect(widget->rect(), widget->palette().color(QPalette::Window));
    return TRUE;
}

// GetKeyState's result is negative while the key is down, so three non-negative values mean that
// no modifier is held.
bool noModifierHeld() {
    return GetKeyState(VK_SHIFT) >= 0 && GetKeyState(VK_CONTROL) >= 0 && GetKeyState(VK_MENU) >= 0;
}

}  // namespace

LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT:
            return paintNothing(window);
        case WM_SETICON:
            return setIcon(window, wParam, reinterpret_cast<HICON>(lParam));
        case WM_ICONERASEBKGND:
            return eraseBackground(window, reinterpret_cast<HDC>(wParam));
        case WM_KEYDOWN:
            // Only an unmodified F1 sends WM_HELP; the key message returns 0 either way.
            if (wParam == VK_F1 && noModifierHeld()) {
                SendMessageA(window, WM_HELP, 0, 0);
            }
            return 0;
        case WM_CLOSE:
            DestroyWindow(window);
            return 0;
        default:
            return 0;
    }
}

LRESULT DefDlgProcA(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CLOSE) {
        // Closing a dialog acts like clicking its Cancel button, so the dialog's IDCANCEL handler
        // decides what happens.
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        return 0;
    }
    return DefWindowProcA(dialog, message, wParam, lParam);
}
