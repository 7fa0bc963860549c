// brelk-demo: the program with a moving test scene in place of the camera,
// for trying it without a webcam.

#include "platform/api/camera_choice.h"
#include "platform/framework/program_entry.h"

int main(int argc, char** argv) {
    // A ball crossing a still pattern: it passes through the watched band, so
    // the demo saves snapshots as the real program would.
    useCameraSource(
        "videotestsrc pattern=ball motion=sweep background-color=0xff405060 ! "
        "video/x-raw,width=640,height=480,framerate=25/1");
    return platform::runProgram(argc, argv);
}
