#pragma once

// The command line of brelk-watch.

#include <optional>
#include <string>

#include "cli/command_line.h"
#include "mqtt/broker_address.h"
#include "snapshot_file/snapshot_format.h"
#include "watch/retention_limits.h"
#include "web/listen_address.h"

struct WatchOptions {
    // The source as brelk takes it: a camera by its number in brelk's list
    // or its device node, or a network camera or recording by its URI. With
    // neither, the first camera.
    std::string camera;
    // Given on the command line, in --source-file's FILE or in the service's
    // credential "source".
    std::string sourceUri;
    // Given by --source, where every local user reads it.
    bool sourceInCommandLine = false;
    // The analysis window's two settings, with their defaults.
    int threshold = 50000;
    int filter = 4;
    // Empty: the working folder.
    std::string outFolder;
    // JPEG, so that the .jpg files are what their names say and months of
    // snapshots fit on a small disk.
    SnapshotFormat snapshotFormat{PictureFormat::Jpeg};
    RetentionLimits retention;
    // Empty: no table; "-": standard output.
    std::string csvFile;
    // Empty: nothing is run for a snapshot.
    std::string onSnapshot;
    // Where the read-only page is served; empty: no page.
    std::optional<web::ListenAddress> listen;
    // The page's token; empty: none, for a page on this machine only.
    std::string listenTokenFile;
    // A camera that sends no new frame for this long is lost and tried
    // again.
    int stallSeconds = 10;
    // The background starts black, as brelk's does, instead of at the first
    // frame.
    bool fromBlack = false;
    // Snapshots less than this many seconds apart make one event.
    int eventGap = 10;
    // Empty: nothing is run at an event's start, or at its end.
    std::string onEventStart;
    std::string onEventEnd;
    // The most hooks running at once, all programs together.
    int hookLimit = 4;
    // This brelk-watch's name on the broker and in Home Assistant; the
    // host's name unless given.
    std::string name;
    // The broker that hears of the events, given by --mqtt, --mqtt-file or
    // the credential "mqtt"; none: no broker.
    std::optional<mqtt::BrokerAddress> mqtt;
    // Empty: brelk/NAME.
    std::string mqttTopic;
    // Home Assistant's discovery documents are published too.
    bool discovery = true;
};

struct WatchCommandLine {
    cli::Reading reading;
    WatchOptions options;
};

extern const cli::Program kBrelkWatch;

// A source given in neither of the command line's ways is taken from the
// credential "source" in `credentials` (systemd's $CREDENTIALS_DIRECTORY),
// when that is given and names one.
WatchCommandLine parseWatchCommandLine(int argc, char* argv[], const char* credentials);

// The camera's number in brelk's list when `camera` is one, all digits.
std::optional<int> cameraNumber(const std::string& camera);

// The topics' prefix: --mqtt-topic, or brelk/NAME.
std::string mqttPrefix(const WatchOptions& options);
