#include "platform/framework/program_entry.h"

#include <QApplication>

#include "platform/framework/app.h"
#include "platform/windows/window_system.h"

namespace platform {

int runProgram(int argc, char** argv) {
    QApplication application(argc, argv);
    const WindowSystem windowSystem;
    CWinApp* program = AfxGetApp();
    if (program != nullptr) {
        program->InitInstance();
    }
    return 0;
}

}  // namespace platform
