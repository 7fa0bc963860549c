#include "platform/framework/program_entry.h"

#include <QApplication>
#include <memory>

#include "platform/framework/app.h"
#include "platform/gdi/window_system.h"
#include "platform/windows/display_failure.h"

namespace platform {

int runProgram(int argc, char** argv) {
    auto displayGuard = std::make_unique<DisplayFailureGuard>(argc > 0 ? argv[0] : "brelk");
    // Qt reads options of its own (-reverse, -style, -qwindowtitle, ...) that
    // would change what the window templates lay down, so it is shown the
    // program's name alone.
    int qtArgumentCount = argc > 0 ? 1 : 0;
    QApplication application(qtArgumentCount, argv);
    displayGuard.reset();
    const WindowSystem windowSystem;
    CWinApp* program = AfxGetApp();
    if (program != nullptr) {
        program->InitInstance();
    }
    return 0;
}

}  // namespace platform
