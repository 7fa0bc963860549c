#include "scan/options.h"

#include <getopt.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace {

constexpr char kVersion[] = "brelk-scan 1.0";

// Long options only; these stand for them in getopt_long's results.
enum OptionCode {
    kThreshold = 256,
    kFilter,
    kOut,
    kCsv,
    kNoSnapshots,
    kHelp,
    kVersionOption,
};

const option kOptions[] = {
    {"threshold", required_argument, nullptr, kThreshold},
    {"filter", required_argument, nullptr, kFilter},
    {"out", required_argument, nullptr, kOut},
    {"csv", required_argument, nullptr, kCsv},
    {"no-snapshots", no_argument, nullptr, kNoSnapshots},
    {"help", no_argument, nullptr, kHelp},
    {"version", no_argument, nullptr, kVersionOption},
    {nullptr, 0, nullptr, 0},
};

// The settings take what the analysis window's fields take, a signed decimal
// integer in the int range, but the whole value must be that number: on a
// command line a trailing "k" or a number past the range is a slip to point
// out, not something to read around.
bool parseInteger(const char* text, int* value) {
    const char* digits = text + (*text == '+' || *text == '-');
    if (*digits < '0' || *digits > '9') {
        return false;
    }
    char* end = nullptr;
    errno = 0;
    const long number = std::strtol(text, &end, 10);
    if (*end != '\0' || errno == ERANGE || number < INT_MIN || number > INT_MAX) {
        return false;
    }
    *value = static_cast<int>(number);
    return true;
}

std::string notAnInteger(const char* option, const char* value) {
    return std::string("--") + option + ": '" + value + "' is not a whole number from " +
           std::to_string(INT_MIN) + " to " + std::to_string(INT_MAX);
}

// getopt_long names a short option in optopt and leaves a long one just
// before optind.
std::string unknownOption(char* argv[]) {
    if (optopt > 0 && optopt < kThreshold) {
        return std::string("invalid option -- '") + static_cast<char>(optopt) + "'";
    }
    return std::string("unrecognized option '") + argv[optind - 1] + "'";
}

std::string missingValue(char* argv[]) {
    return std::string("option '") + argv[optind - 1] + "' requires a value";
}

}  // namespace

CommandLine parseCommandLine(int argc, char* argv[]) {
    CommandLine line;
    ScanOptions& options = line.options;
    auto refuse = [&line](std::string problem) {
        line.command = Command::Usage;
        line.problem = std::move(problem);
        return line;
    };
    opterr = 0;
    optind = 1;
    int code;
    while ((code = getopt_long(argc, argv, ":", kOptions, nullptr)) != -1) {
        switch (code) {
            case kThreshold:
                if (!parseInteger(optarg, &options.threshold)) {
                    return refuse(notAnInteger("threshold", optarg));
                }
                break;
            case kFilter:
                if (!parseInteger(optarg, &options.filter)) {
                    return refuse(notAnInteger("filter", optarg));
                }
                break;
            case kOut:
                options.outFolder = optarg;
                break;
            case kCsv:
                options.csvFile = optarg;
                break;
            case kNoSnapshots:
                options.snapshots = false;
                break;
            case kHelp:
                line.command = Command::Help;
                return line;
            case kVersionOption:
                line.command = Command::Version;
                return line;
            case ':':
                return refuse(missingValue(argv));
            default:
                return refuse(unknownOption(argv));
        }
    }
    options.recordings.assign(argv + optind, argv + argc);
    if (options.recordings.empty()) {
        return refuse("no recording given");
    }
    return line;
}

void printHelp(std::FILE* stream) {
    std::fputs(
        "Usage: brelk-scan [OPTION]... FILE...\n"
        "Runs brelk's motion detection over recordings: every frame, scaled to\n"
        "640x480, is compared with a slowly adapting background inside the watched\n"
        "band, and a snapshot is saved with the frame after each one whose total\n"
        "change is above the threshold, at most once every 20 frames. Each FILE,\n"
        "a path or a URI, starts again from a black background.\n"
        "\n"
        "  --threshold N   total change above which a snapshot is saved (50000)\n"
        "  --filter N      low-pass filter value: the background closes about 1/N of\n"
        "                  its distance to each frame (4); 0 acts as 1\n"
        "  --out DIR       folder for the snapshots xx1.jpg, xx2.jpg, ... (BMP\n"
        "                  pictures), made where it is missing, numbered on after\n"
        "                  those already there and never replacing a file\n"
        "                  (default: the working folder)\n"
        "  --csv FILE      one row per snapshot into FILE, '-' for standard output:\n"
        "                  recording, snapshot, frame (from 1), seconds, variation\n"
        "                  and the 25 zone values that asked for it\n"
        "  --no-snapshots  save no pictures; the table alone\n"
        "  --help          show this help and exit\n"
        "  --version       show the version and exit\n"
        "\n"
        "Progress goes to standard error while it is a terminal.\n"
        "Exit status: 0 when every recording was scanned, 1 when a recording or a\n"
        "snapshot failed, 2 for trouble with the command line.\n",
        stream);
}

void printVersion(std::FILE* stream) {
    std::fprintf(stream, "%s\n", kVersion);
}

void printUsageHint(std::FILE* stream) {
    std::fputs("Try 'brelk-scan --help' for more information.\n", stream);
}
