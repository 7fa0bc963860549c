// brelk's entry: the command line, answered or checked before any window
// opens, then the program on the camera it names.

#include <cstdio>
#include <optional>

#include "platform/api/camera_choice.h"
#include "platform/api/camera_uri.h"
#include "platform/api/snapshot_format_choice.h"
#include "platform/framework/program_entry.h"
#include "ui/camera_listing.h"
#include "ui/command_line.h"
#include "ui/start_folder.h"

namespace {

void useChosenCamera(const StartOptions& options) {
    if (options.cameraIndex) {
        useCamera(*options.cameraIndex);
    } else if (!options.camera.empty()) {
        useCameraDevice(options.camera.c_str());
    } else if (!options.sourceUri.empty()) {
        useCameraUri(options.sourceUri.c_str());
    }
}

// Nothing on standard output without a camera, so that a script counts
// none; a person is told.
void listAllCameras() {
    const std::vector<CameraListing> cameras = listCameras();
    if (cameras.empty()) {
        std::fputs("brelk: no camera found\n", stderr);
    }
    printCameras(stdout, cameras);
}

}  // namespace

int main(int argc, char** argv) {
    StartOptions options = parseCommandLine(argc, argv);
    if (const std::optional<int> status = cli::answer(kBrelk, options.reading)) {
        return *status;
    }
    if (options.listCameras) {
        listAllCameras();
        return 0;
    }
    if (!options.camera.empty()) {
        const std::string problem = problemWithCamera(options, listCameras());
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
    if (!options.folder.empty()) {
        options.sourceUri = sourceFromAnyFolder(options.sourceUri);
        const std::string problem = enterFolder(options.folder);
        if (!problem.empty()) {
            return cli::refuse(kBrelk, problem);
        }
    }
    useChosenCamera(options);
    useSnapshotFormat(options.snapshotFormat);
    return platform::runProgram(argc, argv);
}
