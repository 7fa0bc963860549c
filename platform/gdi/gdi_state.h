#pragma once

// Inside the platform layer only: what the GDI library keeps between calls,
// the objects behind its handles and what it made once to draw text. The
// window system's start-up makes it after the windows' state, and its
// shut-down releases it after the windows have gone; outside that span every
// GDI call fails as it does for a handle that is gone.

#include <QHash>
#include <QImage>
#include <QString>
#include <cstdint>
#include <map>
#include <optional>
#include <unordered_map>

#include "platform/api/win_types.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/gdi_text.h"
#include "platform/gdi/handle_table.h"
#include "platform/gdi/icons.h"

namespace platform {

struct GdiState {
    std::uintptr_t lastObjectHandle = 0;
    HandleTable<DeviceContext> contexts;
    HandleTable<Bitmap> bitmaps;
    HGDIOBJ stockBitmap = nullptr;
    HandleTable<Icon> icons;
    // One handle per icon resource, however often it is loaded.
    std::map<std::uintptr_t, HICON> iconsByResource;
    std::optional<DefaultFont> defaultFont;
    QHash<QString, LaidOutText> laidOutTexts;
    // The default font's character boxes by colour and character; a null
    // picture for a character that has to be drawn with its text.
    std::unordered_map<std::uint32_t, QImage> glyphCells;
};

// nullptr before start-up and after shut-down.
GdiState* gdiState();

// For the window system's start-up and shut-down only.
void makeGdiState();
void releaseGdiState();

}  // namespace platform
