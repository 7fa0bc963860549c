/*
 * Turns a dialog template into an unshown DialogWindow: the template's dialog-unit rectangle
 * becomes pixels, its style bits become Qt window flags, size rules and a font, and each control
 * is created in template order. Any control whose class is unknown deletes the half-built window
 * and fails the whole build.
 */
#include "platform/windows/dialog_builder.h"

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
// Points are 1/72 inch and the screen is taken as 96 pixels per inch.
constexpr double kPixelsPerPoint = 96.0 / 72.0;

QFont dialogFont(const DialogTemplate& dialogTemplate) {
    const bool shellFont = std::strcmp(dialogTemplate.fontName, kShellFontName) == 0;
    QFont font(QString::fromLatin1(shellFont ? kShellFontStandIn : dialogTemplate.fontName));
    // An 8-point font becomes 8 × 96 / 72 = 10.67, rounded to 11 pixels.
    font.setPixelSize(static_cast<int>(std::lround(dialogTemplate.fontPoints * kPixelsPerPoint)));
    return font;
}

Qt::WindowFlags windowFlagsOf(DWORD style, bool owned) {
    // CustomizeWindowHint drops Qt's default title-bar buttons, so only the hints added below
    // appear.
    Qt::WindowFlags flags = (owned ? Qt::Dialog : Qt::Window) | Qt::CustomizeWindowHint;
    // WS_CAPTION is two style bits, so both must be set for a title bar; one alone gives a
    // frameless window.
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
    // Position and size are converted separately from dialog units, horizontally and vertically.
    return QRect(horizontalPixels(x), verticalPixels(y), horizontalPixels(width),
                 verticalPixels(height));
}

}  // namespace

DialogWindow* buildDialogWindow(const DialogTemplate& dialogTemplate, QWidget* owner) {
    const QRect place =
        pixelsOf(dialogTemplate.x, dialogTemplate.y, dialogTemplate.width, dialogTemplate.height);
    auto* window = new DialogWindow(dialogTemplate.id, place.size());
    window->setWindowFlags(windowFlagsOf(dialogTemplate.style, owner != nullptr));
    window->setWindowTitle(QString::fromLatin1(dialogTemplate.caption));
    if ((dialogTemplate.style & DS_SETFONT) != 0) {
        // Without DS_SETFONT the window keeps Qt's default font.
        window->setFont(dialogFont(dialogTemplate));
    }
    if ((dialogTemplate.style & WS_THICKFRAME) == 0) {
        // Without a sizing frame the user cannot resize the window.
        window->setFixedSize(place.size());
    }
    for (const ControlTemplate& control : dialogTemplate.controls) {
        const QRect geometry = pixelsOf(control.x, control.y, control.width, control.height);
        if (createControl(window, control, geometry) == nullptr) {
            // Deleting the window also deletes the controls already created, which are its Qt
            // children.
            delete window;
            return nullptr;
        }
    }
    // No window is a Qt child of its owner, so each has the taskbar button
    // that WS_EX_APPWINDOW asks for.
    window->setOwner(owner);
    window->setTemplatePlace(place);
    return window;
}

}  // namespace platform
