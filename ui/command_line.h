#pragma once

// The command line of brelk: which camera to watch, or a question answered
// before any window opens.

#include <optional>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "snapshot_file/snapshot_format.h"
#include "source/camera_list.h"

struct StartOptions {
    // --help, --version or a refusal, answered before anything else.
    cli::Reading reading;
    bool listCameras = false;
    // The camera to watch as given, by its number or its device node; with
    // neither a camera nor a source, the first camera of the machine.
    std::string camera;
    // The camera's number, when given by one.
    std::optional<int> cameraIndex;
    std::string sourceUri;
    // The folder to save the snapshots in; empty for the working folder.
    std::string folder;
    // BMP unless --format asks for JPEG.
    SnapshotFormat snapshotFormat;
};

extern const cli::Program kBrelk;

StartOptions parseCommandLine(int argc, char* argv[]);

// What is wrong with the camera the options name, given the cameras present;
// empty when it is there or none is named.
std::string problemWithCamera(const StartOptions& options,
                              const std::vector<frame_source::CameraListing>& cameras);

// Why brelk cannot watch `uri`, in one line that names it without the user
// and password it may carry: a scheme it does not know, a recording that is
// not there. Empty when it can try; whether a camera answers and a file
// holds video is found out by connecting.
std::string problemWithUri(const std::string& uri);
