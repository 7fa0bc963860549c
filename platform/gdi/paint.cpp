/*
 * Gives a dialog window's paint a device context on the window's client picture, clipped to the
 * area that needed painting. BeginPaint takes that area from the window, erases it with the
 * background when asked, and stores the context handle and area in the PAINTSTRUCT. EndPaint takes
 * that same structure, releases its context and shows the painted area.
 */
#include "platform/api/paint.h"

#include "platform/gdi/device_context.h"
#include "platform/windows/dialog_window.h"
#include "platform/windows/last_error.h"
#include "platform/windows/rect_conversion.h"

// The paint context of a window waiting for its paint.

namespace {

// Sets the last error only for a window that is no dialog; callers fail on the nullptr.
platform::DialogWindow* dialogOf(HWND window) {
    platform::DialogWindow* dialog = platform::dialogWindowOf(window);
    if (dialog == nullptr) {
        platform::setLastError(ERROR_INVALID_HANDLE);
    }
    return dialog;
}

}  // namespace

HDC BeginPaint(HWND window, PAINTSTRUCT* paint) {
    platform::DialogWindow* dialog = dialogOf(window);
    if (dialog == nullptr || paint == nullptr) {
        return nullptr;
    }
    bool erase = false;
    const QRect area = dialog->validate(&erase);
    platform::DeviceContext* context = nullptr;
    const HDC handle = platform::addContext(context);
    context->start(platform::DeviceContext::Kind::Paint, dialog, &dialog->clientPicture());
    context->clipTo(area);
    if (erase) {
        context->painter()->fillRect(area, dialog->background());
    }
    *paint = PAINTSTRUCT{handle, FALSE, platform::toRect(area)};
    return handle;
}

BOOL EndPaint(HWND window, const PAINTSTRUCT* paint) {
    platform::DialogWindow* dialog = dialogOf(window);
    if (dialog == nullptr || paint == nullptr || !platform::removeContext(paint->hdc)) {
        return FALSE;
    }
    dialog->showPainted(platform::toQRect(paint->rcPaint));
    return TRUE;
}
