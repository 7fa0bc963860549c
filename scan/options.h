#pragma once

// The command line of brelk-scan.

#include <string>
#include <vector>

#include "cli/command_line.h"

struct ScanOptions {
    // The analysis window's two settings, with their defaults.
    int threshold = 50000;
    int filter = 4;
    // Empty: the working folder.
    std::string outFolder;
    // Empty: no table; "-": standard output.
    std::string csvFile;
    bool snapshots = true;
    std::vector<std::string> recordings;
};

struct CommandLine {
    cli::Reading reading;
    ScanOptions options;
};

extern const cli::Program kBrelkScan;

CommandLine parseCommandLine(int argc, char* argv[]);
