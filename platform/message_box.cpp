/*
 * Shows the application's message box as a QMessageBox built from the Windows-style type bits, or
 * hands it to the active test recorder instead. AfxMessageBox defaults the icon to the exclamation
 * mark and picks as owner the main window's most recently activated owned dialog. It disables the
 * main window while the box is up and enables it again only if it was enabled before.
 */
#include "platform/message_box.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>

#include "platform/app.h"
#include "platform/dialog_window.h"
#include "platform/testing.h"
#include "platform/window.h"
#include "platform/window_registry.h"

namespace {

constexpr UINT kButtonsMask = 0x0F;
constexpr UINT kIconMask = 0xF0;

// Any icon bits other than stop, question and information, exclamation included, give the warning
// icon.
QMessageBox::Icon iconOf(UINT type) {
    switch (type & kIconMask) {
        case MB_ICONSTOP:
            return QMessageBox::Critical;
        case MB_ICONQUESTION:
            return QMessageBox::Question;
        case MB_ICONINFORMATION:
            return QMessageBox::Information;
        default:
            return QMessageBox::Warning;
    }
}

// Only OK/Cancel is told apart; every other button setting shows just OK.
QMessageBox::StandardButtons buttonsOf(UINT type) {
    switch (type & kButtonsMask) {
        case MB_OKCANCEL:
            return QMessageBox::Ok | QMessageBox::Cancel;
        default:
            return QMessageBox::Ok;
    }
}

// Any result but Cancel maps to IDOK.
int resultOf(int button) {
    return button == QMessageBox::Cancel ? IDCANCEL : IDOK;
}

std::string programName() {
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName().toStdString();
}

HWND mainWindow() {
    const CWinApp* application = AfxGetApp();
    return application != nullptr && application->m_pMainWnd != nullptr
               ? application->m_pMainWnd->GetSafeHwnd()
               : nullptr;
}

// The main window or, if one of the windows it owns was active after it, that one.
HWND lastActivePopup(HWND main) {
    const platform::DialogWindow* active = platform::DialogWindow::lastActivated();
    if (main == nullptr || active == nullptr || !active->isVisible()) {
        return main;
    }
    const QWidget* mainWidget = platform::widgetOf(main);
    // Walks up the owner chain from the active dialog; reaching the main window shows that the
    // dialog is owned by it, directly or through other dialogs. A window that is no dialog ends
    // the walk.
    for (const QWidget* window = active; window != nullptr;) {
        if (window == mainWidget) {
            return active->handle();
        }
        const auto* dialog = dynamic_cast<const platform::DialogWindow*>(window);
        window = dialog != nullptr ? dialog->owner() : nullptr;
    }
    return main;
}

int present(const platform::testing::ShownMessageBox& messageBox) {
    if (auto* recorder = platform::testing::MessageBoxRecorder::active()) {
        recorder->record(messageBox);
        // A recorded box counts as OK without anything being shown.
        return IDOK;
    }
    QMessageBox box(iconOf(messageBox.type), QString::fromStdString(messageBox.caption),
                    QString::fromLatin1(messageBox.text.c_str()), buttonsOf(messageBox.type),
                    platform::widgetOf(messageBox.owner));
    return resultOf(box.exec());
}

}  // namespace

int AfxMessageBox(LPCSTR text, UINT type, UINT) {
    if ((type & kIconMask) == 0) {
        type |= MB_ICONEXCLAMATION;
    }
    const HWND main = mainWindow();
    const HWND owner = lastActivePopup(main);
    const bool mainWasEnabled = IsWindowEnabled(main) != FALSE;
    if (mainWasEnabled) {
        EnableWindow(main, FALSE);
    }
    const int result = present(
        {text == nullptr ? "" : text, programName(), type, owner, IsWindowEnabled(main) != FALSE});
    if (mainWasEnabled) {
        EnableWindow(main, TRUE);
    }
    return result;
}
