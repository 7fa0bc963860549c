#include "platform/framework/app.h"

#include "platform/api/icons.h"
#include "platform/framework/afx_message_box.h"

namespace {

constexpr char kHelpUnavailable[] = "Die Hilfe konnte nicht aufgerufen werden.";

// Set while static objects are built, before any code could ask for it.
CWinApp* theApplication = nullptr;

}  // namespace

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
END_MESSAGE_MAP()

CWinApp::CWinApp() {
    theApplication = this;
}

CWinApp::~CWinApp() {
    if (theApplication == this) {
        theApplication = nullptr;
    }
}

BOOL CWinApp::InitInstance() {
    return TRUE;
}

HICON CWinApp::LoadIcon(UINT id) const {
    return LoadIconW(AfxGetInstanceHandle(), MAKEINTRESOURCEW(static_cast<WORD>(id)));
}

void CWinApp::OnHelp() {
    AfxMessageBox(kHelpUnavailable);
}

CWinApp* AfxGetApp() {
    return theApplication;
}

HINSTANCE AfxGetInstanceHandle() {
    return nullptr;
}
