// brelk-demo: the program with a moving test scene in place of the camera,
// for trying it without a webcam.

#include <cstdio>
#include <cstring>
#include <string>

#include "cli/command_line.h"
#include "source/described_source.h"
#include "ui/demo_scene.h"
#include "ui/program.h"

namespace {

constexpr char kHelp[] =
    "Usage: brelk-demo [OPTION]\n"
    "brelk with a ball sweeping across a test scene in place of the camera, for\n"
    "trying it without a webcam. Snapshots, xx1.jpg, xx2.jpg, ... (BMP\n"
    "pictures), land in the working folder.\n"
    "\n"
    "  --help          show this help and exit\n"
    "  --version       show the version and exit\n"
    "\n"
    "Exit status: 0 when the main window was closed, 1 when there is no\n"
    "display to open it on, 2 for trouble with the command line.\n";

// BRELK_VERSION must expand to a string literal, since it is joined to the literal before it.
constexpr cli::Program kBrelkDemo{"brelk-demo", "brelk-demo " BRELK_VERSION, kHelp};

}  // namespace

int main(int argc, char** argv) {
    // Only a lone argument is recognised: "--help --version" makes argc 3 and is refused below,
    // naming only its first argument.
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs(kBrelkDemo.help, stdout);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::puts(kBrelkDemo.version);
        return 0;
    }
    // Any argument at all that is not --help or --version alone is refused with status from
    // cli::refuse, and no window opens.
    if (argc > 1) {
        return cli::refuse(kBrelkDemo, "unexpected argument '" + std::string(argv[1]) + "'");
    }
    // No format is passed, so the demo saves its snapshots in runProgram's default format.
    return runProgram(argc, argv, frame_source::describedSource(movingScene()));
}
