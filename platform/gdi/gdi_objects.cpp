/*
 * Implements the handle calls for getting, selecting and releasing contexts and bitmaps, on top of
 * the DeviceContext and bitmap tables. GetDC gives a window context that draws on a dialog's
 * client picture, and ReleaseDC sends what was drawn to the screen before removing the context.
 * CreateCompatibleDC gives a memory context holding a 1x1 stock bitmap until SelectObject swaps in
 * another, returning the previous one so the caller can select it back before DeleteDC.
 * DeleteObject refuses the stock bitmap and any bitmap still selected. Failures set the last
 * error, ERROR_INVALID_HANDLE except for bad sizes.
 */
#include "platform/api/gdi_objects.h"

#include "platform/gdi/device_context.h"
#include "platform/gdi/gdi_state.h"
#include "platform/windows/dialog_window.h"
#include "platform/windows/last_error.h"
#include "platform/windows/window_registry.h"

// Contexts and bitmaps: getting, selecting and releasing them.

namespace {

// What a new memory context holds until a bitmap is selected into it, so
// that selecting one answers the one before, as callers restoring it expect.
// Made on first use; nullptr while the window system is not running.
HGDIOBJ stockBitmap() {
    platform::GdiState* state = platform::gdiState();
    if (state == nullptr) {
        return nullptr;
    }
    // Made once and kept in the state, so every memory context shares one stock handle and the
    // bitmap lives as long as the state.
    if (state->stockBitmap == nullptr) {
        state->stockBitmap =
            reinterpret_cast<HGDIOBJ>(platform::addBitmap(QImage(1, 1, QImage::Format_RGB32)));
    }
    return state->stockBitmap;
}

platform::DeviceContext* contextOrError(HDC handle) {
    platform::DeviceContext* context = platform::contextOf(handle);
    if (context == nullptr) {
        platform::setLastError(ERROR_INVALID_HANDLE);
    }
    return context;
}

}  // namespace

HDC GetDC(HWND window) {
    QWidget* widget = platform::widgetOf(window);
    if (widget == nullptr) {
        platform::setLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // A window that is not a dialog gets a context with no surface, so its painter() is nullptr
    // and drawing through it has no effect.
    platform::DialogWindow* dialog = platform::dialogWindowOf(widget);
    platform::DeviceContext* context = nullptr;
    const HDC handle = platform::addContext(context);
    context->start(platform::DeviceContext::Kind::Window, widget,
                   dialog != nullptr ? &dialog->clientPicture() : nullptr);
    return handle;
}

int ReleaseDC(HWND window, HDC handle) {
    platform::DeviceContext* context = contextOrError(handle);
    // Only a window context may be released, and only together with the window it was got for;
    // otherwise 0 comes back and the context stays.
    if (context == nullptr || context->kind() != platform::DeviceContext::Kind::Window ||
        context->window() != platform::widgetOf(window)) {
        return 0;
    }
    // What was drawn on the client picture goes to the screen.
    platform::DialogWindow* dialog = platform::dialogWindowOf(context->window());
    // isPainting is true only if the painter was begun, so a context that drew nothing does not
    // call showPainted.
    if (dialog != nullptr && context->isPainting()) {
        dialog->showPainted(dialog->rect());
    }
    return platform::removeContext(handle) ? 1 : 0;
}

// The context argument is not read; every memory context starts the same.
HDC CreateCompatibleDC(HDC) {
    platform::DeviceContext* context = nullptr;
    const HDC handle = platform::addContext(context);
    if (context == nullptr) {
        return nullptr;
    }
    // Drawing before any bitmap is selected lands on the stock bitmap's 1x1 image.
    context->start(platform::DeviceContext::Kind::Memory, nullptr,
                   &platform::bitmapOf(stockBitmap())->image);
    context->selectedBitmap = stockBitmap();
    return handle;
}

BOOL DeleteDC(HDC handle) {
    if (!platform::removeContext(handle)) {
        platform::setLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

// The context only has to exist; its kind plays no part, and the bitmap is always RGB32.
HBITMAP CreateCompatibleBitmap(HDC handle, int width, int height) {
    if (contextOrError(handle) == nullptr) {
        return nullptr;
    }
    if (width <= 0 || height <= 0) {
        platform::setLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    QImage image(width, height, QImage::Format_RGB32);
    // QImage gives a null image when its pixels cannot be allocated, for example when width times
    // height is too large.
    if (image.isNull()) {
        platform::setLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // A new bitmap starts black, not with whatever memory held.
    image.fill(Qt::black);
    return platform::addBitmap(image);
}

HGDIOBJ SelectObject(HDC handle, HGDIOBJ object) {
    platform::DeviceContext* context = contextOrError(handle);
    platform::Bitmap* bitmap = platform::bitmapOf(object);
    // Bitmaps are the only objects here, and only memory contexts take them.
    if (context == nullptr || bitmap == nullptr ||
        context->kind() != platform::DeviceContext::Kind::Memory) {
        platform::setLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // setSurface ends the painter on the old bitmap before pointing at the new one. The first
    // selection into a fresh context returns the stock bitmap.
    const HGDIOBJ before = context->selectedBitmap;
    context->selectedBitmap = object;
    context->setSurface(&bitmap->image);
    return before;
}

BOOL DeleteObject(HGDIOBJ object) {
    // The stock bitmap is never deleted, since each new memory context selects it; removeBitmap
    // also refuses a bitmap that is still selected.
    if (object == stockBitmap() || !platform::removeBitmap(object)) {
        platform::setLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}
