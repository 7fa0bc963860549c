#include "platform/framework/dialog.h"

#include <QEventLoop>

#include "platform/api/default_procedure.h"
#include "platform/api/dialog_navigation.h"
#include "platform/api/dialog_template.h"
#include "platform/api/window.h"
#include "platform/framework/app.h"
#include "platform/framework/data_exchange.h"
#include "platform/windows/dialog_builder.h"
#include "platform/windows/dialog_navigation.h"
#include "platform/windows/dialog_window.h"
#include "platform/windows/window_registry.h"

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_MESSAGE(WM_INITDIALOG, &CDialog::HandleInitDialog)
ON_MESSAGE(WM_HELP, &CDialog::HandleHelp)
ON_COMMAND(IDOK, &CDialog::OnOK)
ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog(UINT templateId, CWnd* parent) : m_nIDTemplate(templateId), m_pParentWnd(parent) {}

INT_PTR CDialog::DoModal() {
    m_nModalResult = -1;
    m_bEnded = false;
    if (!CreateFromTemplate(m_nIDTemplate, m_pParentWnd)) {
        return -1;
    }
    // OnInitDialog may already have ended the run.
    if (!m_bEnded) {
        ShowWindow(SW_SHOW);
        QEventLoop loop;
        m_modalLoop = &loop;
        loop.exec();
        m_modalLoop = nullptr;
    }
    DestroyWindow();
    return m_nModalResult;
}

BOOL CDialog::Create(UINT templateId, CWnd* owner) {
    m_nIDTemplate = templateId;
    return CreateFromTemplate(templateId, owner);
}

void CDialog::EndDialog(int result) {
    m_nModalResult = result;
    m_bEnded = true;
    ShowWindow(SW_HIDE);
    if (m_modalLoop != nullptr) {
        m_modalLoop->exit();
    }
}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK() {
    if (UpdateData(TRUE)) {
        EndDialog(IDOK);
    }
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

BOOL CDialog::UpdateData(BOOL saveAndValidate) {
    CDataExchange exchange(this, saveAndValidate);
    DoDataExchange(&exchange);
    return exchange.HasFailed() ? FALSE : TRUE;
}

BOOL CDialog::PreTranslateMessage(MSG* message) {
    return IsDialogMessageA(m_hWnd, message);
}

BOOL CDialog::OnCmdMsg(UINT id, UINT code) {
    if (CWnd::OnCmdMsg(id, code)) {
        return TRUE;
    }
    CWinApp* application = AfxGetApp();
    return application != nullptr && application->OnCmdMsg(id, code);
}

void CDialog::DoDataExchange(CDataExchange*) {}

LRESULT CDialog::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    return DefDlgProcA(m_hWnd, message, wParam, lParam);
}

BOOL CDialog::CreateFromTemplate(UINT templateId, CWnd* owner) {
    const DialogTemplate* dialogTemplate = findDialogTemplate(static_cast<int>(templateId));
    // One object stands for one window at a time.
    if (dialogTemplate == nullptr || IsWindow(m_hWnd)) {
        return FALSE;
    }
    QWidget* ownerWidget = owner != nullptr ? platform::widgetOf(owner->m_hWnd) : nullptr;
    platform::DialogWindow* window = platform::buildDialogWindow(*dialogTemplate, ownerWidget);
    if (window == nullptr) {
        return FALSE;
    }
    m_hWnd = platform::registerWindow(window, [this](UINT message, WPARAM wParam, LPARAM lParam) {
        return WindowProc(message, wParam, lParam);
    });
    const HWND handle = m_hWnd;
    QObject::connect(window, &QObject::destroyed, [this, handle] {
        if (m_hWnd == handle) {
            m_hWnd = nullptr;
        }
    });
    window->setHandle(handle);
    window->setMessageFilter(
        [this](MSG* message) { return PreTranslateMessage(message) != FALSE; });
    if (SendMessage(WM_INITDIALOG, 0, 0) != FALSE) {
        platform::focusControl(GetNextDlgTabItem(handle, nullptr, FALSE));
    }
    if ((dialogTemplate->style & WS_VISIBLE) != 0) {
        ShowWindow(SW_SHOW);
    }
    return TRUE;
}

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM) {
    return OnInitDialog();
}

LRESULT CDialog::HandleHelp(WPARAM, LPARAM) {
    SendMessage(WM_COMMAND, ID_HELP, 0);
    return TRUE;
}
