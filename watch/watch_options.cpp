#include "watch/watch_options.h"

#include <getopt.h>

#include "scan/options.h"

namespace {

constexpr char kVersion[] = "brelk-watch 1.0";

enum OptionCode {
    kCamera = kFirstLongOption,
    kSource,
    kThreshold,
    kFilter,
    kOut,
    kCsv,
    kOnSnapshot,
    kHelp,
    kVersionOption,
};

const option kOptions[] = {
    {"camera", required_argument, nullptr, kCamera},
    {"source", required_argument, nullptr, kSource},
    {"threshold", required_argument, nullptr, kThreshold},
    {"filter", required_argument, nullptr, kFilter},
    {"out", required_argument, nullptr, kOut},
    {"csv", required_argument, nullptr, kCsv},
    {"on-snapshot", required_argument, nullptr, kOnSnapshot},
    {"help", no_argument, nullptr, kHelp},
    {"version", no_argument, nullptr, kVersionOption},
    {nullptr, 0, nullptr, 0},
};

}  // namespace

std::optional<int> cameraNumber(const std::string& camera) {
    int number = 0;
    if (camera.empty() || camera.find_first_not_of("0123456789") != std::string::npos ||
        !parseSetting(camera.c_str(), &number)) {
        return std::nullopt;
    }
    return number;
}

WatchCommandLine parseWatchCommandLine(int argc, char* argv[]) {
    WatchCommandLine line;
    WatchOptions& options = line.options;
    auto refuse = [&line](std::string problem) {
        line.command = WatchCommand::Usage;
        line.problem = std::move(problem);
        return line;
    };
    opterr = 0;
    optind = 1;
    int code;
    while ((code = getopt_long(argc, argv, ":", kOptions, nullptr)) != -1) {
        switch (code) {
            case kCamera:
                options.camera = optarg;
                if (!cameraNumber(optarg) && options.camera.find('/') == std::string::npos) {
                    return refuse(std::string("--camera: '") + optarg +
                                  "' is neither a camera number (0, 1, ...) nor a device path");
                }
                break;
            case kSource:
                options.sourceUri = optarg;
                break;
            case kThreshold:
                if (!parseSetting(optarg, &options.threshold)) {
                    return refuse(notAnInteger("threshold", optarg));
                }
                break;
            case kFilter:
                if (!parseSetting(optarg, &options.filter)) {
                    return refuse(notAnInteger("filter", optarg));
                }
                break;
            case kOut:
                options.outFolder = optarg;
                break;
            case kCsv:
                options.csvFile = optarg;
                break;
            case kOnSnapshot:
                options.onSnapshot = optarg;
                if (options.onSnapshot.empty()) {
                    return refuse("--on-snapshot: no program named");
                }
                break;
            case kHelp:
                line.command = WatchCommand::Help;
                return line;
            case kVersionOption:
                line.command = WatchCommand::Version;
                return line;
            case ':':
                return refuse(missingValue(argv));
            default:
                return refuse(unknownOption(argv));
        }
    }
    if (optind < argc) {
        return refuse(std::string("unexpected argument '") + argv[optind] + "'");
    }
    if (!options.camera.empty() && !options.sourceUri.empty()) {
        return refuse("--camera and --source name two sources; give one");
    }
    return line;
}

void printWatchHelp(std::FILE* stream) {
    std::fputs(
        "Usage: brelk-watch [OPTION]...\n"
        "Watches a camera as brelk does, without any window: every 40 ms the newest\n"
        "frame is compared with a slowly adapting background inside the watched\n"
        "band, and a snapshot is saved with the next frame whenever the total\n"
        "change is above the threshold, at most once every 20 frames. A camera that\n"
        "cannot be reached or goes away is tried again every 2 s. SIGTERM or\n"
        "SIGINT stops it; a recording given as the source ends it at its end.\n"
        "\n"
        "  --camera N|PATH      the camera of that number in 'brelk --list-cameras'\n"
        "                       or of that device node (default: the first camera)\n"
        "  --source URI         a network camera (rtsp://, http://, ...) or a\n"
        "                       recording (a path or file://) in place of a camera\n"
        "  --threshold N        total change above which a snapshot is saved (50000)\n"
        "  --filter N           low-pass filter value: the background closes about\n"
        "                       1/N of its distance to each frame (4); 0 acts as 1\n"
        "  --out DIR            folder for the snapshots xx1.jpg, xx2.jpg, ... (BMP\n"
        "                       pictures), numbered on after those already there and\n"
        "                       never replacing a file (default: the working folder)\n"
        "  --csv FILE           one row per snapshot added to FILE, '-' for standard\n"
        "                       output: local time, source, snapshot, frame, seconds,\n"
        "                       variation and the 25 zone values that asked for it\n"
        "  --on-snapshot PROGRAM  run PROGRAM with each new snapshot's path as its\n"
        "                       one argument, without a shell and without waiting\n"
        "  --help               show this help and exit\n"
        "  --version            show the version and exit\n"
        "\n"
        "Exit status: 0 when stopped or at the end of a recording, 1 when a\n"
        "recording cannot be played, 2 for trouble with the command line, the\n"
        "snapshot folder or the table.\n",
        stream);
}

void printWatchVersion(std::FILE* stream) {
    std::fprintf(stream, "%s\n", kVersion);
}

void printWatchUsageHint(std::FILE* stream) {
    std::fputs("Try 'brelk-watch --help' for more information.\n", stream);
}
