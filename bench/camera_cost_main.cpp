// camera_cost: the whole program watching the GStreamer source named on its
// command line, so that a benchmark can give it a camera-like stream of its
// own making, a webcam's JPEG stream for one.
// camera_cost SOURCE-DESCRIPTION

#include <cstdio>

#include "source/described_source.h"
#include "ui/program.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: camera_cost SOURCE-DESCRIPTION\n", stderr);
        return 2;
    }
    return runProgram(1, argv, frame_source::describedSource(argv[1]));
}
