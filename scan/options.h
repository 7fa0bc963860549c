#pragma once

// The command line of brelk-scan.

#include <cstdio>
#include <string>
#include <vector>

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

enum class Command { Scan, Help, Version, Usage };

struct CommandLine {
    Command command = Command::Scan;
    ScanOptions options;
    // For Command::Usage: what is wrong, in one line.
    std::string problem;
};

CommandLine parseCommandLine(int argc, char* argv[]);

void printHelp(std::FILE* stream);
void printVersion(std::FILE* stream);
// The line that follows a problem with the command line.
void printUsageHint(std::FILE* stream);
