#include "platform/windows/dialog_builder.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/windows/controls.h"
#include "platform/windows/dialog_units.h"
#include "platform/windows/dialog_window.h"

namespace platform {
namespace {

// The shell font of dialogs is a narrow sans serif with an average character
// of about 6 pixels at 8 points; the condensed DejaVu comes closest.
constexpr const char* kShellFontName = "MS Shell Dlg";
constexpr const char* kShellFontStandIn = "DejaVu Sans Condensed";
constexpr double kPixelsPerPoint = 96.0 / 72.0;

QFont dialogFont(const DialogTemplate& dialogTemplate) {
    const bool shellFont = std::strcmp(dialogTemplate.fontName, kShellFontName) == 0;
    QFont font(QString::fromLatin1(shellFont ? kShellFontStandIn : dialogTemplate.fontName));
    font.setPixelSize(static_cast<int>(std::lround(dialogTemplate.fontPoints * kPixelsPerPoint)));
    return font;
}

Qt::WindowFlags windowFlagsOf(DWORD style) {
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint;
    if ((style & WS_CAPTION) == WS_CAPTION) {
        flags |= Qt::WindowTitleHint;
    } else {
        flags |= Qt::FramelessWindowHint;
    }
    if ((style & WS_SYSMENU) != 0) {
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    }
    if ((style & WS_MINIMIZEBOX) != 0) {
        flags |= Qt::WindowMinimizeButtonHint;
    }
    if ((style & WS_MAXIMIZEBOX) != 0) {
        flags |= Qt::WindowMaximizeButtonHint;
    }
    return flags;
}

QRect pixelsOf(int x, int y, int width, int height) {
    return QRect(horizontalPixels(x), verticalPixels(y), horizontalPixels(width),
                 verticalPixels(height));
}

// Where the client area goes on the screen. A window that would stand partly
// off the screen is moved onto it, as far as it fits.
QRect placeOnScreen(const DialogTemplate& dialogTemplate, QWidget* owner) {
    QScreen* screen = owner != nullptr ? owner->screen() : QGuiApplication::primaryScreen();
    const QPoint origin =
        owner != nullptr ? owner->mapToGlobal(QPoint(0, 0)) : screen->geometry().topLeft();
    QRect place =
        pixelsOf(dialogTemplate.x, dialogTemplate.y, dialogTemplate.width, dialogTemplate.height)
            .translated(origin);
    const QRect available = screen->availableGeometry();
    place.moveLeft(
        std::max(available.left(), std::min(place.left(), available.right() + 1 - place.width())));
    place.moveTop(
        std::max(available.top(), std::min(place.top(), available.bottom() + 1 - place.height())));
    return place;
}

}  // namespace

DialogWindow* buildDialogWindow(const DialogTemplate& dialogTemplate, QWidget* owner) {
    const QRect place = placeOnScreen(dialogTemplate, owner);
    auto* window = new DialogWindow(dialogTemplate.id, place.size());
    window->setWindowFlags(windowFlagsOf(dialogTemplate.style));
    window->setWindowTitle(QString::fromLatin1(dialogTemplate.caption));
    if ((dialogTemplate.style & DS_SETFONT) != 0) {
        window->setFont(dialogFont(dialogTemplate));
    }
    if ((dialogTemplate.style & WS_THICKFRAME) == 0) {
        window->setFixedSize(place.size());
    }
    window->setGeometry(place);
    for (const ControlTemplate& control : dialogTemplate.controls) {
        const QRect geometry = pixelsOf(control.x, control.y, control.width, control.height);
        if (createControl(window, control, geometry) == nullptr) {
            delete window;
            return nullptr;
        }
    }
    // No window is a Qt child of its owner, so each has the taskbar button
    // that WS_EX_APPWINDOW asks for.
    window->setOwner(owner);
    return window;
}

}  // namespace platform
