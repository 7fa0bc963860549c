#pragma once

// The command line of brelk-scan.

#include <string>
#include <vector>

#include "cli/command_line.h"
#include "snapshot_file/snapshot_format.h"

struct ScanOptions {
    // The analysis window's two settings, with their defaults.
    int threshold = 50000;
    int filter = 4;
    // Empty: the working folder.
    std::string outFolder;
    // Empty: no table; "-": standard output.
    std::string csvFile;
    bool snapshots = true;
    // JPEG, as brelk-watch writes them: a scan of hours of HD recordings
    // would otherwise fill gigabytes with 6 MB pictures named .jpg.
    SnapshotFormat snapshotFormat{PictureFormat::Jpeg};
    // Segments of a recording decoded at once. One run by default: on the
    // machines measured so far, holding the frames decoded ahead costs more
    // than the decoders at once gain.
    int segments = 1;
    // Each recording's background starts black, as brelk's does, instead of
    // at its first frame.
    bool fromBlack = false;
    // Those named in --source-file FILEs first, then the operands.
    std::vector<std::string> recordings;
};

struct CommandLine {
    cli::Reading reading;
    ScanOptions options;
};

// More parts than this gain nothing on any machine of today and each costs
// a decoder.
constexpr int kMostSegments = 64;

extern const cli::Program kBrelkScan;

CommandLine parseCommandLine(int argc, char* argv[]);
