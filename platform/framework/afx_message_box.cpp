#include "platform/framework/afx_message_box.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <string>

#include "platform/api/window.h"
#include "platform/framework/app.h"

namespace {

constexpr UINT kIconMask = 0xF0;

std::string programName() {
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName().toStdString();
}

HWND mainWindow() {
    const CWinApp* application = AfxGetApp();
    return application != nullptr && application->m_pMainWnd != nullptr
               ? application->m_pMainWnd->GetSafeHwnd()
               : nullptr;
}

}  // namespace

int AfxMessageBox(LPCSTR text, UINT type, UINT) {
    if ((type & kIconMask) == 0) {
        type |= MB_ICONEXCLAMATION;
    }
    const HWND main = mainWindow();
    const HWND owner = GetLastActivePopup(main);
    const bool mainWasEnabled = IsWindowEnabled(main) != FALSE;
    if (mainWasEnabled) {
        EnableWindow(main, FALSE);
    }
    const int result = MessageBoxA(owner, text, programName().c_str(), type);
    if (mainWasEnabled) {
        EnableWindow(main, TRUE);
    }
    return result;
}
