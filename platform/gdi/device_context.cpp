/*
 * Implements DeviceContext and files contexts and bitmaps in the GDI state's tables. A context's
 * QPainter begins lazily on the current surface and is ended before that surface is reassigned or
 * swapped. Handles are table numbers cast to HDC or HBITMAP, and numberOf turns them back for
 * lookups. Each lookup here gives nullptr while no GDI state exists.
 */
#include "platform/gdi/device_context.h"

#include "platform/gdi/gdi_state.h"

namespace platform {
namespace {

std::uintptr_t numberOf(const void* handle) {
    return reinterpret_cast<std::uintptr_t>(handle);
}

}  // namespace

void DeviceContext::start(Kind kind, QWidget* window, QImage* surface) {
    kind_ = kind;
    window_ = window;
    surface_ = surface;
    clipped_ = false;
    selectedBitmap = nullptr;
    textColour = RGB(0, 0, 0);
}

void DeviceContext::clipTo(const QRect& area) {
    clipped_ = true;
    clip_ = area;
}

// Ending the painter releases the surface, which has to happen before the surface is replaced or
// its image reassigned.
void DeviceContext::finish() {
    if (painter_.isActive()) {
        painter_.end();
    }
}

bool DeviceContext::canDraw() const {
    // A window's client picture lives as long as the window.
    const bool windowGone = kind_ != Kind::Memory && window_.isNull();
    return surface_ != nullptr && !windowGone;
}

void DeviceContext::takePicture(const QImage& picture) {
    // The painter still holds the old image, so it is ended before *surface_ is overwritten.
    finish();
    *surface_ = picture;
}

QPainter* DeviceContext::painter() {
    if (!canDraw()) {
        return nullptr;
    }
    if (!painter_.isActive()) {
        painter_.begin(surface_);
        // The clip is applied again each time the painter begins, because a new begin starts from
        // a clean painter state; after takePicture ends it, a paint context gets its clip back on
        // next use.
        if (clipped_) {
            painter_.setClipRect(clip_);
        }
    }
    return &painter_;
}

void DeviceContext::setSurface(QImage* surface) {
    finish();
    surface_ = surface;
}

const QImage* DeviceContext::surface() const {
    return surface_;
}

HDC addContext(DeviceContext*& context) {
    GdiState* state = gdiState();
    if (state == nullptr) {
        context = nullptr;
        return nullptr;
    }
    // The table hands back its object through the reference; that object may have served an
    // earlier handle, which is why start resets every field.
    return reinterpret_cast<HDC>(state->contexts.add(context));
}

DeviceContext* contextOf(HDC handle) {
    const GdiState* state = gdiState();
    return state == nullptr ? nullptr : state->contexts.find(numberOf(handle));
}

bool removeContext(HDC handle) {
    DeviceContext* context = contextOf(handle);
    if (context == nullptr) {
        return false;
    }
    // The painter is ended while the context still exists, before its slot goes back to the table.
    context->finish();
    return gdiState()->contexts.remove(numberOf(handle));
}

HBITMAP addBitmap(const QImage& image) {
    GdiState* state = gdiState();
    if (state == nullptr) {
        return nullptr;
    }
    Bitmap* bitmap = nullptr;
    const std::uintptr_t handle = state->bitmaps.add(bitmap);
    // The table provides the Bitmap through the reference, and the image is assigned to it
    // afterwards.
    bitmap->image = image;
    return reinterpret_cast<HBITMAP>(handle);
}

Bitmap* bitmapOf(HGDIOBJ handle) {
    const GdiState* state = gdiState();
    return state == nullptr ? nullptr : state->bitmaps.find(numberOf(handle));
}

bool removeBitmap(HGDIOBJ handle) {
    Bitmap* bitmap = bitmapOf(handle);
    if (bitmap == nullptr) {
        return false;
    }
    GdiState* state = gdiState();
    // A bitmap selected into any context is kept, since that context's surface points at its
    // image.
    const bool selected = state->contexts.any(
        [handle](const DeviceContext& context) { return context.selectedBitmap == handle; });
    if (selected) {
        return false;
    }
    // The image is emptied before the slot goes back, so the pixels are released even if the slot
    // waits to be reused.
    bitmap->image = QImage();
    return state->bitmaps.remove(numberOf(handle));
}

}  // namespace platform
