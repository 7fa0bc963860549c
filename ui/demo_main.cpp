// brelk-demo: the program with a moving test scene in place of the camera,
// for trying it without a webcam.

#include <cstdio>
#include <cstring>

#include "source/described_source.h"
#include "ui/demo_scene.h"
#include "ui/program.h"

namespace {

constexpr int kCommandLineTrouble = 2;

void printHelp() {
    std::fputs(
        "Usage: brelk-demo [OPTION]\n"
        "brelk with a ball sweeping across a test scene in place of the camera, for\n"
        "trying it without a webcam. Snapshots, xx1.jpg, xx2.jpg, ... (BMP\n"
        "pictures), land in the working folder.\n"
        "\n"
        "  --help          show this help and exit\n"
        "  --version       show the version and exit\n"
        "\n"
        "Exit status: 0 when the main window was closed, 1 when there is no\n"
        "display to open it on, 2 for trouble with the command line.\n",
        stdout);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        printHelp();
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::puts("brelk-demo " BRELK_VERSION);
        return 0;
    }
    if (argc > 1) {
        std::fprintf(stderr,
                     "brelk-demo: unexpected argument '%s'\n"
                     "Try 'brelk-demo --help' for more information.\n",
                     argv[1]);
        return kCommandLineTrouble;
    }
    return runProgram(argc, argv, frame_source::describedSource(movingScene()));
}
