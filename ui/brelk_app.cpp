#include "ui/brelk_app.h"

#include "ui/brelk_dlg.h"

BEGIN_MESSAGE_MAP(CbrelkApp, CWinApp)
ON_COMMAND(ID_HELP, &CWinApp::OnHelp)
END_MESSAGE_MAP()

CbrelkApp::CbrelkApp() = default;

CbrelkApp::~CbrelkApp() = default;

BOOL CbrelkApp::InitInstance() {
    CWinApp::InitInstance();
    {
        CbrelkDlg mainWindow;
        m_pMainWnd = &mainWindow;
        mainWindow.DoModal();
    }
    m_pMainWnd = nullptr;
    // The run is over: no message loop of the application's own follows.
    return FALSE;
}
