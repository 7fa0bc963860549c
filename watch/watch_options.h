#pragma once

// The command line of brelk-watch.

#include <optional>
#include <string>

#include "cli/command_line.h"
#include "snapshot_file/snapshot_format.h"
#include "watch/retention_limits.h"
#include "web/listen_address.h"

struct WatchOptions {
    // The source as brelk takes it: a camera by its number in brelk's list
    // or its device node, or a network camera or recording by its URI. With
    // neither, the first camera.
    std::string camera;
    std::string sourceUri;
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
};

struct WatchCommandLine {
    cli::Reading reading;
    WatchOptions options;
};

extern const cli::Program kBrelkWatch;

WatchCommandLine parseWatchCommandLine(int argc, char* argv[]);

// The camera's number in brelk's list when `camera` is one, all digits.
std::optional<int> cameraNumber(const std::string& camera);
