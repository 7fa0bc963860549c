// The program's static objects, in the one translation unit that fixes their
// order: built before the entry point runs, destroyed in reverse at exit.

#include "ui/brelk_app.h"
#include "ui/win2_dlg.h"

CbrelkApp theApp;
CWin2Dlg analysisWindow;
