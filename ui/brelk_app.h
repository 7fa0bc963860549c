#pragma once

#include "platform/framework/app.h"

// The application: runs the main window modally for the whole run.
class CbrelkApp : public CWinApp {
  public:
    CbrelkApp();
    ~CbrelkApp() override;

    BOOL InitInstance() override;

    DECLARE_MESSAGE_MAP()
};

extern CbrelkApp theApp;
