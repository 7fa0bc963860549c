#include "ui/command_line.h"

#include <getopt.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

namespace {

constexpr char kVersion[] = "brelk 1.0";

// Long options only; these stand for them in getopt_long's results.
enum OptionCode {
    kListCameras = 256,
    kCamera,
    kSource,
    kFolder,
    kHelp,
    kVersionOption,
};

const option kOptions[] = {
    {"list-cameras", no_argument, nullptr, kListCameras},
    {"camera", required_argument, nullptr, kCamera},
    {"source", required_argument, nullptr, kSource},
    {"folder", required_argument, nullptr, kFolder},
    {"help", no_argument, nullptr, kHelp},
    {"version", no_argument, nullptr, kVersionOption},
    {nullptr, 0, nullptr, 0},
};

bool allDigits(const char* text) {
    const std::string digits = text;
    return !digits.empty() &&
           std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A camera is named by its place in the listing or by its device node. A
// number past the int range names no camera either.
bool takeCamera(const char* value, StartOptions& options) {
    options.camera = value;
    options.cameraIndex.reset();
    if (allDigits(value)) {
        errno = 0;
        const long index = std::strtol(value, nullptr, 10);
        options.cameraIndex = errno == ERANGE || index > INT_MAX ? INT_MAX : index;
        return true;
    }
    return options.camera.find('/') != std::string::npos;
}

// getopt_long names a short option in optopt and leaves a long one just
// before optind.
std::string unknownOption(char* argv[]) {
    if (optopt > 0 && optopt < kListCameras) {
        return std::string("invalid option -- '") + static_cast<char>(optopt) + "'";
    }
    return std::string("unrecognized option '") + argv[optind - 1] + "'";
}

std::string missingValue(char* argv[]) {
    return std::string("option '") + argv[optind - 1] + "' requires a value";
}

std::string camerasFound(size_t count) {
    return std::to_string(count) + (count == 1 ? " camera" : " cameras") + " found";
}

}  // namespace

StartOptions parseCommandLine(int argc, char* argv[]) {
    StartOptions options;
    auto refuse = [&options](std::string problem) {
        options.action = StartAction::Usage;
        options.problem = std::move(problem);
        return options;
    };
    bool listCameras = false;
    opterr = 0;
    optind = 1;
    int code;
    while ((code = getopt_long(argc, argv, ":", kOptions, nullptr)) != -1) {
        switch (code) {
            case kListCameras:
                listCameras = true;
                break;
            case kCamera:
                if (!takeCamera(optarg, options)) {
                    return refuse(std::string("--camera: '") + optarg +
                                  "' is neither a camera number (0, 1, ...) nor a device path");
                }
                break;
            case kSource:
                options.sourceUri = optarg;
                break;
            case kFolder:
                // An empty name would quietly leave the snapshots in the
                // working folder.
                if (*optarg == '\0') {
                    return refuse("--folder: the folder name is empty");
                }
                options.folder = optarg;
                break;
            case kHelp:
                options.action = StartAction::Help;
                return options;
            case kVersionOption:
                options.action = StartAction::Version;
                return options;
            case ':':
                return refuse(missingValue(argv));
            default:
                return refuse(unknownOption(argv));
        }
    }
    if (optind < argc) {
        return refuse(std::string("unexpected argument '") + argv[optind] + "'");
    }
    if (!options.sourceUri.empty() && !options.camera.empty()) {
        return refuse("--camera and --source both name what to watch; give one of them");
    }
    if (listCameras) {
        options.action = StartAction::ListCameras;
    }
    return options;
}

std::string problemWithCamera(const StartOptions& options,
                              const std::vector<CameraListing>& cameras) {
    if (options.camera.empty()) {
        return {};
    }
    const std::string named = "--camera " + options.camera;
    if (options.cameraIndex) {
        return *options.cameraIndex < static_cast<int>(cameras.size())
                   ? std::string()
                   : named + ": no such camera (" + camerasFound(cameras.size()) + ")";
    }
    const bool listed = std::any_of(cameras.begin(), cameras.end(), [&](const CameraListing& c) {
        return c.devicePath == options.camera;
    });
    if (listed) {
        return {};
    }
    struct stat status;
    return named + (stat(options.camera.c_str(), &status) == 0 ? ": not a video device"
                                                               : ": no such device");
}

void printHelp(std::FILE* stream) {
    std::fputs(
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
        "  --folder DIR    save the snapshots in DIR instead of the working folder,\n"
        "                  making it where it is missing\n"
        "  --help          show this help and exit\n"
        "  --version       show the version and exit\n"
        "\n"
        "Exit status: 0 when the main window was closed, 1 when there is no\n"
        "display to open it on, 2 for trouble with the command line, a camera\n"
        "that is not there included.\n",
        stream);
}

void printVersion(std::FILE* stream) {
    std::fprintf(stream, "%s\n", kVersion);
}

void printUsageHint(std::FILE* stream) {
    std::fputs("Try 'brelk --help' for more information.\n", stream);
}
