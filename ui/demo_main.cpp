// brelk-demo: the program with a moving test scene in place of the camera,
// for trying it without a webcam.

#include "platform/api/camera_choice.h"
#include "platform/framework/program_entry.h"
#include "ui/demo_scene.h"

int main(int argc, char** argv) {
    useCameraSource(movingScene().c_str());
    return platform::runProgram(argc, argv);
}
