#pragma once

// Runs the program: the window system, then the application object's
// InitInstance. Returns the process's exit code. Free of Qt.

namespace platform {

int runProgram(int argc, char** argv);

}  // namespace platform
