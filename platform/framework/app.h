#pragma once

// The application object: the program defines one static instance of a
// class derived from CWinApp. The platform's entry point builds the window
// system, calls its InitInstance and ends the process when that returns.
// Free of Qt.

#include "platform/framework/message_map.h"
#include "platform/framework/wnd.h"

class CWinApp : public CCmdTarget {
  public:
    CWinApp();
    ~CWinApp() override;
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    virtual BOOL InitInstance();
    // The icon resource at the standard size; nullptr when there is none.
    HICON LoadIcon(UINT id) const;
    // The standard help command. There is no help engine on this platform,
    // so it says that help could not be started.
    void OnHelp();

    CWnd* m_pMainWnd = nullptr;

    DECLARE_MESSAGE_MAP()
};

// The application object, or nullptr before it is built and after it is gone.
CWinApp* AfxGetApp();
// The program's module. Resources are found by number alone, so it is only
// passed along.
HINSTANCE AfxGetInstanceHandle();
