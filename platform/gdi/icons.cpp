#include "platform/gdi/icons.h"

#include <QFile>
#include <QPainter>
#include <map>

#include "platform/api/icons.h"
#include "platform/gdi/device_context.h"
#include "platform/windows/handle_table.h"
#include "platform/windows/last_error.h"

// Icon resources are compiled in as Qt resources named :/icons/<number>.ico,
// each file holding the icon's images of all sizes.

namespace platform {
namespace {

constexpr int kIconSize = 32;
// Names below this are resource numbers, not strings.
constexpr std::uintptr_t kLargestResourceNumber = 0xFFFF;

struct Icon {
    QIcon icon;
};

// Never destroyed, like the other objects behind handles: icons must not
// outlive the window system they were made with.
HandleTable<Icon>& icons() {
    static auto* table = new HandleTable<Icon>;
    return *table;
}

// One handle per resource, however often it is loaded.
std::map<std::uintptr_t, HICON>& loadedIcons() {
    static std::map<std::uintptr_t, HICON> byNumber;
    return byNumber;
}

}  // namespace

const QIcon* iconOf(HICON handle) {
    const Icon* icon = icons().find(reinterpret_cast<std::uintptr_t>(handle));
    return icon == nullptr ? nullptr : &icon->icon;
}

}  // namespace platform

HICON LoadIconW(HINSTANCE, const wchar_t* name) {
    const auto number = reinterpret_cast<std::uintptr_t>(name);
    const QString path = QStringLiteral(":/icons/%1.ico").arg(number);
    if (number == 0 || number > platform::kLargestResourceNumber || !QFile::exists(path)) {
        platform::setLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto& loaded = platform::loadedIcons();
    const auto found = loaded.find(number);
    if (found != loaded.end()) {
        return found->second;
    }
    platform::Icon* icon = nullptr;
    const auto handle = reinterpret_cast<HICON>(platform::icons().add(icon));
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
