/*
 * Turns brelk's arguments into StartOptions: parseCommandLine hands a table of option handlers to
 * cli::readCommandLine, then adds the refusals that need several options at once, a quality with
 * BMP, stray operands, and --camera together with --source. Here the options are only read;
 * problemWithCamera and problemWithUri check them against the cameras present and the source's own
 * rules, and main calls those only after --help and --version are answered. kBrelk carries the
 * name, version and help text that the cli answers print.
 */
#include "ui/command_line.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "cli/snapshot_format_options.h"
#include "cli/source_file.h"
#include "source/source_name.h"

namespace {

bool allDigits(const char* text) {
    // Empty text is false, and a sign or blank makes it false, so "-1" and " 3" are not read as
    // camera numbers.
    const std::string digits = text;
    return !digits.empty() &&
           std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A camera is named by its place in the listing or by its device node. A
// number past the int range names no camera either.
std::string takeCamera(const char* value, StartOptions& options) {
    // The text is kept as given in every case, for messages and as the device path; the index is
    // reset so that a later --camera with a device path leaves no number from an earlier one.
    options.camera = value;
    options.cameraIndex.reset();
    if (allDigits(value)) {
        errno = 0;
        const long index = std::strtol(value, nullptr, 10);
        // Only digits reach strtol, so the value is never negative; past the long range errno is
        // ERANGE, past the int range the value is capped, so "99999999999" becomes INT_MAX, which
        // no listing reaches, and problemWithCamera calls it no such camera.
        options.cameraIndex = errno == ERANGE || index > INT_MAX ? INT_MAX : index;
        return {};
    }
    // Any slash makes it a device path, while "video0" without one is refused; whether the path
    // exists is checked later.
    if (options.camera.find('/') != std::string::npos) {
        return {};
    }
    return std::string("--camera: '") + value +
           "' is neither a camera number (0, 1, ...) nor a device path";
}

// An empty name would quietly leave the snapshots in the working folder.
std::string takeFolder(const char* value, StartOptions& options) {
    if (*value == '\0') {
        return "--folder: the folder name is empty";
    }
    options.folder = value;
    return {};
}

std::string camerasFound(size_t count) {
    return std::to_string(count) + (count == 1 ? " camera" : " cameras") + " found";
}

}  // namespace

const cli::Program kBrelk = {
    "brelk",
    "brelk 1.0",
    "Usage: brelk [OPTION]...\n"
    "Watches a scene through a camera and saves a still picture, xx1.jpg,\n"
    "xx2.jpg, ... (BMP pictures) in the working folder, whenever something moves\n"
    "inside the watched band. Without an option it watches the first camera.\n"
    "\n"
    "  --list-cameras  list the cameras, one a line: number, name, device and\n"
    "                  the sizes it offers, and exit\n"
    "  --camera N      watch camera N of that list (from 0)\n"
    "  --camera DEVICE watch the camera of a device node, e.g. /dev/video2\n"
    "  --source URI    watch a network camera (rtsp://, http://, https://) or\n"
    "                  a recording (a file path or file://)\n"
    "  --source-file FILE  watch the source named in FILE, as --source takes\n"
    "                  it, so that a camera's password stays off the command\n"
    "                  line, where every local user can read it\n"
    "  --folder DIR    save the snapshots in DIR instead of the working folder,\n"
    "                  making it where it is missing\n"
    "  --format FORMAT bmp (default) or jpeg, for pictures that are JPEG files\n"
    "                  as their names say and a fraction of the size\n"
    "  --quality N     JPEG quality from 1 to 100 (90)\n"
    "  --help          show this help and exit\n"
    "  --version       show the version and exit\n"
    "\n"
    "Exit status: 0 when the main window was closed, 1 when there is no\n"
    "display to open it on, 2 for trouble with the command line, a camera\n"
    "that is not there included.\n",
};

StartOptions parseCommandLine(int argc, char* argv[]) {
    StartOptions options;
    // Set by the quality handler, so that a --quality given with BMP can be told from the default
    // quality.
    bool qualityGiven = false;
    options.reading = cli::readCommandLine(
        argc, argv,
        {
            cli::flag("list-cameras", &options.listCameras),
            {"camera", true, [&options](const char* value) { return takeCamera(value, options); }},
            cli::text("source", &options.sourceUri),
            cli::sourceFile(&options.sourceUri),
            {"folder", true, [&options](const char* value) { return takeFolder(value, options); }},
            cli::pictureFormat(&options.snapshotFormat),
            cli::jpegQuality(&options.snapshotFormat, &qualityGiven),
        });
    cli::refuseQualityForBmp(&options.reading, options.snapshotFormat, qualityGiven);
    if (options.reading.request != cli::Request::Run) {
        return options;
    }
    // When refuseOperands returns true the conflict is not checked, so at most one of these two
    // refusals is added here.
    if (!cli::refuseOperands(&options.reading) && !options.sourceUri.empty() &&
        !options.camera.empty()) {
        cli::refuseReading(&options.reading,
                           "--camera and --source both name what to watch; give one of them");
    }
    return options;
}

std::string problemWithCamera(const StartOptions& options,
                              const std::vector<frame_source::CameraListing>& cameras) {
    if (options.camera.empty()) {
        return {};
    }
    const std::string named = "--camera " + options.camera;
    // With two cameras, "--camera 2" gives 2 < 2, false, and so "--camera 2: no such camera (2
    // cameras found)".
    if (options.cameraIndex) {
        return *options.cameraIndex < static_cast<int>(cameras.size())
                   ? std::string()
                   : named + ": no such camera (" + camerasFound(cameras.size()) + ")";
    }
    // The device path must equal a listed one exactly; any other spelling of the same node is not
    // found here and falls through to stat.
    const bool listed = std::any_of(
        cameras.begin(), cameras.end(),
        [&](const frame_source::CameraListing& c) { return c.devicePath == options.camera; });
    if (listed) {
        return {};
    }
    struct stat status;
    // A path that stat finds but the listing lacks is something other than a video device; any
    // failing stat is reported as no such device.
    return named + (stat(options.camera.c_str(), &status) == 0 ? ": not a video device"
                                                               : ": no such device");
}

std::string problemWithUri(const std::string& uri) {
    const frame_source::SourceName source = frame_source::SourceName::uri(uri);
    const std::string problem = source.problem();
    // Without a problem there is nothing to prefix, and with an empty text there is nothing to
    // name.
    if (problem.empty() || source.text().empty()) {
        return problem;
    }
    return source.forMessages() + ": " + problem;
}
