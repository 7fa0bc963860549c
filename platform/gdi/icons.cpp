/*
 * Turns numbered icon resources into icon handles, one per resource, and draws them as 32-pixel
 * squares. LoadIconW reads the resource number from the name pointer, checks that its file exists,
 * and on the first load adds a table entry in the GDI state; later loads return the same handle.
 * iconOf maps a handle back to its QIcon for DrawIcon, and GetSystemMetrics reports that same
 * size.
 */
#include "platform/gdi/icons.h"

#include <QFile>
#include <QPainter>

#include "platform/api/icons.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/gdi_state.h"
#include "platform/windows/last_error.h"

// Icon resources are compiled in as Qt resources named :/icons/<number>.ico,
// each file holding the icon's images of all sizes.

namespace platform {
namespace {

constexpr int kIconSize = 32;
// Names below this are resource numbers, not strings.
constexpr std::uintptr_t kLargestResourceNumber = 0xFFFF;

}  // namespace

const QIcon* iconOf(HICON handle) {
    // Checks for the state first, so a handle asked about before start-up or after shut-down finds
    // nothing.
    const GdiState* state = gdiState();
    const Icon* icon =
        state == nullptr ? nullptr : state->icons.find(reinterpret_cast<std::uintptr_t>(handle));
    return icon == nullptr ? nullptr : &icon->icon;
}

}  // namespace platform

HICON LoadIconW(HINSTANCE, const wchar_t* name) {
    // A resource name arrives as a number cast to a pointer; a name of 128 gives the path
    // :/icons/128.ico.
    const auto number = reinterpret_cast<std::uintptr_t>(name);
    const QString path = QStringLiteral(":/icons/%1.ico").arg(number);
    platform::GdiState* state = platform::gdiState();
    if (state == nullptr || number == 0 || number > platform::kLargestResourceNumber ||
        !QFile::exists(path)) {
        platform::setLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto& loaded = state->iconsByResource;
    const auto found = loaded.find(number);
    if (found != loaded.end()) {
        return found->second;
    }
    platform::Icon* icon = nullptr;
    // add may hand back a reused object, so the QIcon is assigned here each time.
    const auto handle = reinterpret_cast<HICON>(state->icons.add(icon));
    icon->icon = QIcon(path);
    loaded[number] = handle;
    return handle;
}

BOOL DrawIcon(HDC context, int x, int y, HICON icon) {
    platform::DeviceContext* target = platform::contextOf(context);
    QPainter* painter = target != nullptr ? target->painter() : nullptr;
    const QIcon* image = platform::iconOf(icon);
    if (painter == nullptr || image == nullptr) {
        platform::setLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // In the window's own pixels, whatever the screen's scale.
    constexpr qreal kWindowPixels = 1.0;
    painter->drawPixmap(
        x, y, image->pixmap(QSize(platform::kIconSize, platform::kIconSize), kWindowPixels));
    return TRUE;
}

int GetSystemMetrics(int index) {
    switch (index) {
        case SM_CXICON:
        case SM_CYICON:
            return platform::kIconSize;
        default:
            return 0;
    }
}
