/*
 * Creates the Qt application, prepares the window system, runs the program's InitInstance, and
 * always returns 0.
 */
#include "platform/program_entry.h"

#include <QApplication>

#include "platform/app.h"
#include "platform/startup.h"

namespace platform {

int runProgram(int argc, char** argv) {
    QApplication application(argc, argv);
    prepareWindowSystem();
    CWinApp* program = AfxGetApp();
    if (program != nullptr) {
        program->InitInstance();
    }
    return 0;
}

}  // namespace platform
