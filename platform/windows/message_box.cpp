/*
 * Shows MessageBoxA as a modal QMessageBox over the owner's widget, turning the type flags into an
 * icon and buttons, and the pressed button into IDOK or IDCANCEL.
 */
#include "platform/api/message_box.h"

#include <QMessageBox>

#include "platform/windows/window_registry.h"

namespace {

// The low four bits of the type choose the buttons and the next four the icon, as in the Windows
// flags.
constexpr UINT kButtonsMask = 0x0F;
constexpr UINT kIconMask = 0xF0;

QMessageBox::Icon iconOf(UINT type) {
    switch (type & kIconMask) {
        case MB_ICONSTOP:
            return QMessageBox::Critical;
        case MB_ICONQUESTION:
            return QMessageBox::Question;
        case MB_ICONINFORMATION:
            return QMessageBox::Information;
        case MB_ICONEXCLAMATION:
            return QMessageBox::Warning;
        default:
            return QMessageBox::NoIcon;
    }
}

QMessageBox::StandardButtons buttonsOf(UINT type) {
    switch (type & kButtonsMask) {
        case MB_OKCANCEL:
            return QMessageBox::Ok | QMessageBox::Cancel;
        // Only OK and Cancel is mapped; every other button set shows a lone OK.
        default:
            return QMessageBox::Ok;
    }
}

// Any button but Cancel counts as IDOK.
int resultOf(int button) {
    return button == QMessageBox::Cancel ? IDCANCEL : IDOK;
}

}  // namespace

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    // Null strings show as empty, and an unknown owner handle gives a box without a parent.
    QMessageBox box(iconOf(type), QString::fromLatin1(caption == nullptr ? "" : caption),
                    QString::fromLatin1(text == nullptr ? "" : text), buttonsOf(type),
                    platform::widgetOf(owner));
    return resultOf(box.exec());
}
