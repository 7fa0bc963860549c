// brelk's entry: the command line, answered or checked before any window
// opens, then the program on the camera it names.

#include <cstdio>
#include <optional>

#include "source/camera_list.h"
#include "source/source_name.h"
#include "ui/camera_listing.h"
#include "ui/command_line.h"
#include "ui/program.h"
#include "ui/start_folder.h"

namespace {

// takeCamera sets cameraIndex only together with camera, so the first test catches numbers and the
// second catches only device paths; with neither a camera nor a source, camera 0 is watched.
frame_source::SourceName chosenSource(const StartOptions& options) {
    if (options.cameraIndex) {
        return frame_source::SourceName::camera(*options.cameraIndex);
    }
    if (!options.camera.empty()) {
        return frame_source::SourceName::deviceNode(options.camera);
    }
    if (!options.sourceUri.empty()) {
        return frame_source::SourceName::uri(options.sourceUri);
    }
    return frame_source::SourceName::camera(0);
}

// Nothing on standard output without a camera, so that a script counts
// none; a person is told.
void listAllCameras() {
    const std::vector<frame_source::CameraListing> cameras = frame_source::listCameras();
    if (cameras.empty()) {
        std::fputs("brelk: no camera found\n", stderr);
    }
    printCameras(stdout, cameras);
}

}  // namespace

int main(int argc, char** argv) {
    StartOptions options = parseCommandLine(argc, argv);
    // --help, --version or a refused command line ends here with its status, before any camera is
    // looked up or any window opens.
    if (const std::optional<int> status = cli::answer(kBrelk, options.reading)) {
        return *status;
    }
    if (options.listCameras) {
        listAllCameras();
        return 0;
    }
    // A named camera is checked against the current listing now, so a missing one ends with exit
    // status 2 and a message instead of a window on nothing.
    if (!options.camera.empty()) {
        const std::string problem = problemWithCamera(options, frame_source::listCameras());
        if (!problem.empty()) {
            return cli::refuse(kBrelk, problem);
        }
    }
    if (!options.sourceUri.empty()) {
        const std::string problem = problemWithUri(options.sourceUri.c_str());
        if (!problem.empty()) {
            return cli::refuse(kBrelk, "--source " + problem);
        }
    }
    // The recording's relative path is made absolute before enterFolder changes the working
    // folder, since afterwards it would be looked up from the new folder.
    if (!options.folder.empty()) {
        options.sourceUri = sourceFromAnyFolder(options.sourceUri);
        const std::string problem = enterFolder(options.folder);
        if (!problem.empty()) {
            return cli::refuse(kBrelk, problem);
        }
    }
    // By now at most one of camera and source is set, because parseCommandLine refuses both
    // together.
    return runProgram(argc, argv, chosenSource(options), options.snapshotFormat);
}
