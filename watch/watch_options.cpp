#include "watch/watch_options.h"

#include <unistd.h>

#include <climits>
#include <cstring>

#include "cli/byte_size.h"
#include "cli/snapshot_format_options.h"
#include "cli/source_file.h"
#include "mqtt/documents.h"

const cli::Program kBrelkWatch = {
    "brelk-watch",
    "brelk-watch 1.0",
    "Usage: brelk-watch [OPTION]...\n"
    "Watches a camera as brelk does, without any window: every 40 ms the newest\n"
    "frame is compared with a slowly adapting background inside the watched\n"
    "band, and a snapshot is saved with the next frame whenever the total\n"
    "change is above the threshold, at most once every 20 frames. A camera that\n"
    "cannot be reached or goes away is tried again every 2 s. SIGTERM or\n"
    "SIGINT stops it; a recording given as the source ends it at its end.\n"
    "\n"
    "  --camera N           watch camera N of 'brelk --list-cameras' (from 0;\n"
    "                       default: the first camera)\n"
    "  --camera DEVICE      watch the camera of a device node, e.g. /dev/video2\n"
    "  --source URI         a network camera (rtsp://, http://, ...) or a\n"
    "                       recording (a path or file://) in place of a camera\n"
    "  --source-file FILE   the source named in FILE, as --source takes it, so\n"
    "                       that a camera's password stays off the command line\n"
    "                       (without a source option: the systemd credential\n"
    "                       'source' in $CREDENTIALS_DIRECTORY, when there is one)\n"
    "  --threshold N        total change above which a snapshot is saved (50000)\n"
    "  --filter N           low-pass filter value: the background closes about\n"
    "                       1/N of its distance to each frame (4); 0 acts as 1\n"
    "  --out DIR            folder for the snapshots xx1.jpg, xx2.jpg, ...,\n"
    "                       numbered on after those already there and never\n"
    "                       replacing a file (default: the working folder)\n"
    "  --format FORMAT      jpeg (default) or bmp, the uncompressed pictures\n"
    "                       brelk writes\n"
    "  --quality N          JPEG quality from 1 to 100 (90)\n"
    "  --keep N             keep at most N snapshots: the oldest of its own\n"
    "                       (lowest numbers) are removed (default: no limit)\n"
    "  --keep-bytes SIZE    keep at most SIZE of snapshots, e.g. 500M or 20G\n"
    "                       (K, M, G, T: powers of 1024; default: no limit)\n"
    "  --min-free SIZE      leave SIZE, or a share such as 10%, of the folder's\n"
    "                       file system free (5%); below it the oldest go\n"
    "                       first, and with none left saving waits; 0: no floor\n"
    "  --csv FILE           one row per snapshot added to FILE, '-' for standard\n"
    "                       output: local time, source, snapshot, frame, seconds,\n"
    "                       variation and the 25 zone values that asked for it;\n"
    "                       an existing FILE must be a table of brelk-watch\n"
    "  --from-black         start from a black background, as brelk does,\n"
    "                       instead of from the first frame\n"
    "  --on-snapshot PROGRAM  run PROGRAM with each new snapshot's path as its\n"
    "                       one argument, without a shell and without waiting\n"
    "  --listen ADDRESS:PORT  serve a read-only page of what is watched, e.g.\n"
    "                       127.0.0.1:8080 (port 0: any free port); an address\n"
    "                       beyond this machine needs --listen-token-file\n"
    "  --listen-token-file FILE  the token (one line of 16 characters or more)\n"
    "                       that the page asks for once\n"
    "  --stall-seconds N    a camera that sends no new frame for N seconds is\n"
    "                       taken as gone and tried again (10)\n"
    "  --event-gap S        snapshots less than S seconds apart make one event (10)\n"
    "  --on-event-start PROGRAM  run PROGRAM, as --on-snapshot, with an event's\n"
    "                       first snapshot; BRELK_EVENT (its number),\n"
    "                       BRELK_EVENT_SNAPSHOTS, BRELK_TOTAL (the change) and\n"
    "                       BRELK_TIME in its environment\n"
    "  --on-event-end PROGRAM  the same with an event's last snapshot, once S\n"
    "                       seconds have passed without another, or at the stop\n"
    "  --hook-limit N       run at most N of these programs at once; the rest\n"
    "                       are dropped (4)\n"
    "  --name NAME          this watcher's name on the MQTT broker and in Home\n"
    "                       Assistant (default: the host's name)\n"
    "  --mqtt URL           publish the events on the MQTT broker at URL,\n"
    "                       mqtt://HOST[:PORT] or mqtts://HOST[:PORT] (TLS checked\n"
    "                       with the system's certificates); a broker away is\n"
    "                       tried again while the watching goes on\n"
    "  --mqtt-file FILE     the broker's URL in FILE, its login included, as in\n"
    "                       mqtt://USER:PASSWORD@HOST (without --mqtt: the\n"
    "                       systemd credential 'mqtt', when there is one)\n"
    "  --mqtt-topic PREFIX  the topics' prefix (brelk/NAME): PREFIX/state online\n"
    "                       or offline, PREFIX/motion ON or OFF, PREFIX/event a\n"
    "                       JSON document per snapshot, PREFIX/snapshot the\n"
    "                       latest snapshot\n"
    "  --no-discovery       leave out the documents by which Home Assistant\n"
    "                       finds the watcher by itself\n"
    "  --help               show this help and exit\n"
    "  --version            show the version and exit\n"
    "\n"
    "Exit status: 0 when stopped or at the end of a recording, 1 when a\n"
    "recording cannot be played, 2 for trouble with the command line, the\n"
    "snapshot folder, the table, the page's address or token, or the broker's\n"
    "address or topic.\n",
};

namespace {

// The broker's login stays off the command line: a password there is read
// by every local user.
std::string takeMqtt(const char* value, std::optional<mqtt::BrokerAddress>* broker) {
    std::string problem;
    *broker = mqtt::parseBrokerAddress(value, &problem);
    if (!*broker) {
        return "--mqtt: " + problem;
    }
    if (!(*broker)->password.empty()) {
        return "--mqtt: a password given here can be read by every local user; name the "
               "broker with --mqtt-file FILE instead";
    }
    return {};
}

// The broker named in a file as a source is, login and all.
std::string takeBrokerFile(const std::string& path, std::optional<mqtt::BrokerAddress>* broker) {
    cli::SourceFileReading reading = cli::readSourceFile(path);
    if (!reading.problem.empty()) {
        return reading.problem;
    }
    if (reading.source.empty()) {
        return "names no broker";
    }
    std::string problem;
    *broker = mqtt::parseBrokerAddress(reading.source, &problem);
    return problem;
}

std::string takeCamera(const char* value, std::string* camera) {
    *camera = value;
    if (cameraNumber(*camera) || camera->find('/') != std::string::npos) {
        return {};
    }
    return std::string("--camera: '") + value +
           "' is neither a camera number (0, 1, ...) nor a device path";
}

std::string takeListen(const char* value, std::optional<web::ListenAddress>* listen) {
    std::string problem;
    *listen = web::parseListenAddress(value, &problem);
    return problem;
}

std::string takeKeep(const char* value, long* keep) {
    int count = 0;
    if (!cli::parseWholeNumber(value, &count) || count < 1) {
        return std::string("--keep: '") + value + "' is not a number of snapshots from 1 to " +
               std::to_string(INT_MAX);
    }
    *keep = count;
    return {};
}

// A size, or a whole percentage of the file system followed by '%'.
std::string takeMinFree(const char* value, FreeSpaceFloor* floor) {
    const std::size_t length = std::strlen(value);
    const bool inPercent = length > 0 && value[length - 1] == '%';
    const std::optional<std::uint64_t> amount =
        cli::parseByteSize(inPercent ? std::string(value, length - 1).c_str() : value);
    if (!amount || (inPercent && *amount > 100) ||
        (inPercent && std::strpbrk(value, "KMGTkmgt") != nullptr)) {
        return std::string("--min-free: '") + value +
               "' is neither a size such as 500M nor a share such as 5%";
    }
    *floor = {inPercent, *amount};
    return {};
}

cli::Option program(const char* name, std::string* target) {
    return {name, true, [name, target](const char* value) {
                *target = value;
                return target->empty() ? std::string("--") + name + ": no program named"
                                       : std::string();
            }};
}

cli::Option atLeast(const char* name, int least, int* target) {
    return {name, true, [name, least, target](const char* value) {
                std::string problem = cli::wholeNumber(name, target).take(value);
                if (problem.empty() && *target < least) {
                    problem = std::string("--") + name + ": '" + value + "' is below " +
                              std::to_string(least);
                }
                return problem;
            }};
}

// The page shows the camera to whoever reaches it: beyond this machine only
// with a token.
void refuseOpenPage(WatchCommandLine* line) {
    const WatchOptions& options = line->options;
    if (line->reading.request != cli::Request::Run) {
        return;
    }
    if (!options.listen && !options.listenTokenFile.empty()) {
        cli::refuseReading(&line->reading, "--listen-token-file without --listen");
    } else if (options.listen && !options.listen->loopback && options.listenTokenFile.empty()) {
        cli::refuseReading(&line->reading, "--listen: " + options.listen->host +
                                               " is reachable beyond this machine; give "
                                               "--listen-token-file FILE too");
    }
}

// The service's way: the source, password and all, is a credential that
// systemd hands over in a folder only the service's user can read. The
// unit's default for it is a comment alone, for a camera named by --camera.
void takeCredentialSource(const char* credentials, WatchCommandLine* line) {
    if (credentials == nullptr || *credentials == '\0') {
        return;
    }
    const std::string path = std::string(credentials) + "/source";
    if (::access(path.c_str(), F_OK) != 0) {
        return;
    }
    cli::SourceFileReading reading = cli::readSourceFile(path);
    if (!reading.problem.empty()) {
        cli::refuseReading(&line->reading, "credential 'source': " + reading.problem);
    } else if (!reading.source.empty() && !line->options.camera.empty()) {
        cli::refuseReading(&line->reading,
                           "--camera and the credential 'source' name two sources; give one");
    } else {
        line->options.sourceUri = std::move(reading.source);
    }
}

// As the source, the broker's login may be a credential "mqtt".
void takeCredentialBroker(const char* credentials, WatchCommandLine* line) {
    if (credentials == nullptr || *credentials == '\0' || line->options.mqtt ||
        line->reading.request != cli::Request::Run) {
        return;
    }
    const std::string path = std::string(credentials) + "/mqtt";
    if (::access(path.c_str(), F_OK) != 0) {
        return;
    }
    // The unit's default for it is a comment alone: no broker.
    cli::SourceFileReading reading = cli::readSourceFile(path);
    std::string problem = reading.problem;
    if (problem.empty() && !reading.source.empty()) {
        line->options.mqtt = mqtt::parseBrokerAddress(reading.source, &problem);
    }
    if (!problem.empty()) {
        cli::refuseReading(&line->reading, "credential 'mqtt': " + problem);
    }
}

std::string hostName() {
    char name[HOST_NAME_MAX + 1] = {};
    if (::gethostname(name, sizeof name - 1) != 0 || name[0] == '\0') {
        return "brelk";
    }
    return name;
}

void checkMqtt(WatchCommandLine* line) {
    WatchOptions& options = line->options;
    if (options.name.empty()) {
        options.name = hostName();
    }
    if (line->reading.request != cli::Request::Run) {
        return;
    }
    if (!options.mqtt) {
        if (!options.mqttTopic.empty()) {
            cli::refuseReading(&line->reading, "--mqtt-topic without --mqtt or --mqtt-file");
        }
        return;
    }
    if (const std::string problem = mqtt::topicProblem(mqttPrefix(options)); !problem.empty()) {
        cli::refuseReading(&line->reading,
                           (options.mqttTopic.empty() ? "--name: " : "--mqtt-topic: ") + problem);
    }
}

}  // namespace

std::string mqttPrefix(const WatchOptions& options) {
    return options.mqttTopic.empty() ? "brelk/" + options.name : options.mqttTopic;
}

std::optional<int> cameraNumber(const std::string& camera) {
    int number = 0;
    if (camera.empty() || camera.find_first_not_of("0123456789") != std::string::npos ||
        !cli::parseWholeNumber(camera.c_str(), &number)) {
        return std::nullopt;
    }
    return number;
}

WatchCommandLine parseWatchCommandLine(int argc, char* argv[], const char* credentials) {
    WatchCommandLine line;
    WatchOptions& options = line.options;
    bool qualityGiven = false;
    line.reading = cli::readCommandLine(
        argc, argv,
        {
            {"camera", true,
             [&options](const char* value) { return takeCamera(value, &options.camera); }},
            {"source", true,
             [&options](const char* value) {
                 options.sourceUri = value;
                 options.sourceInCommandLine = true;
                 return std::string();
             }},
            {"source-file", true,
             [&options](const char* value) {
                 options.sourceInCommandLine = false;
                 return cli::sourceFile(&options.sourceUri).take(value);
             }},
            cli::wholeNumber("threshold", &options.threshold),
            cli::wholeNumber("filter", &options.filter),
            cli::text("out", &options.outFolder),
            cli::text("csv", &options.csvFile),
            program("on-snapshot", &options.onSnapshot),
            {"listen", true,
             [&options](const char* value) { return takeListen(value, &options.listen); }},
            cli::text("listen-token-file", &options.listenTokenFile),
            cli::pictureFormat(&options.snapshotFormat),
            cli::jpegQuality(&options.snapshotFormat, &qualityGiven),
            {"keep", true,
             [&options](const char* value) {
                 return takeKeep(value, &options.retention.keepCount);
             }},
            cli::byteSize("keep-bytes", &options.retention.keepBytes),
            {"min-free", true,
             [&options](const char* value) {
                 return takeMinFree(value, &options.retention.minFree);
             }},
            cli::wholeNumber("stall-seconds", &options.stallSeconds),
            cli::flag("from-black", &options.fromBlack),
            atLeast("event-gap", 0, &options.eventGap),
            program("on-event-start", &options.onEventStart),
            program("on-event-end", &options.onEventEnd),
            atLeast("hook-limit", 1, &options.hookLimit),
            cli::text("name", &options.name),
            {"mqtt", true,
             [&options](const char* value) { return takeMqtt(value, &options.mqtt); }},
            {"mqtt-file", true,
             [&options](const char* value) {
                 const std::string problem = takeBrokerFile(value, &options.mqtt);
                 return problem.empty() ? problem
                                        : std::string("--mqtt-file: ") + value + ": " + problem;
             }},
            cli::text("mqtt-topic", &options.mqttTopic),
            cli::flag("no-discovery", &options.discovery, false),
        });
    cli::refuseQualityForBmp(&line.reading, options.snapshotFormat, qualityGiven);
    if (line.reading.request != cli::Request::Run) {
        return line;
    }
    if (cli::refuseOperands(&line.reading)) {
        return line;
    }
    if (!options.camera.empty() && !options.sourceUri.empty()) {
        cli::refuseReading(&line.reading, "--camera and --source name two sources; give one");
    } else if (options.sourceUri.empty()) {
        takeCredentialSource(credentials, &line);
    }
    takeCredentialBroker(credentials, &line);
    refuseOpenPage(&line);
    checkMqtt(&line);
    if (line.reading.request == cli::Request::Run && options.stallSeconds < 1) {
        cli::refuseReading(&line.reading, "--stall-seconds: at least 1 second");
    }
    return line;
}
