#pragma once

// Inside the platform layer only: everything the window system keeps between
// calls, in one place. Start-up makes it once the Qt application exists and
// shut-down releases it before the application goes. Outside that span there
// is no state, and every call fails as it does for a handle that is gone, so
// the static objects of a program may still release their handles at exit.

#include <QHash>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/api/win_types.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/gdi_text.h"
#include "platform/gdi/icons.h"
#include "platform/windows/dialog_keys.h"
#include "platform/windows/handle_table.h"
#include "platform/windows/window_registry.h"

namespace platform {

class DialogWindow;

struct RegisteredWindow {
    QPointer<QWidget> widget;
    WindowProcedure procedure;
};

struct WindowSystemState {
    std::uintptr_t lastWindowHandle = 0;
    std::unordered_map<std::uintptr_t, RegisteredWindow> windows;
    // The live dialog windows, oldest first.
    std::vector<DialogWindow*> dialogWindows;
    QPointer<DialogWindow> lastActivatedDialog;
    std::unique_ptr<QObject> dialogKeys;
    KeyInHand keyInHand;
    DWORD lastError = ERROR_SUCCESS;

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
WindowSystemState* windowSystemState();

// For start-up and shut-down only. Releasing closes the windows first, then
// frees the contexts, the bitmaps, the icons and the fonts.
void makeWindowSystemState();
void releaseWindowSystemState();

}  // namespace platform
