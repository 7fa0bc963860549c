// The program's entry point: the window system, then the application
// object's InitInstance, after which the process ends.

#include <QApplication>

#include "platform/app.h"
#include "platform/startup.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    platform::prepareWindowSystem();
    CWinApp* program = AfxGetApp();
    if (program != nullptr) {
        program->InitInstance();
    }
    return 0;
}
