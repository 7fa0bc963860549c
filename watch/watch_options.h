#pragma once

// The command line of brelk-watch.

#include <cstdio>
#include <optional>
#include <string>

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
    // Empty: no table; "-": standard output.
    std::string csvFile;
    // Empty: nothing is run for a snapshot.
    std::string onSnapshot;
};

enum class WatchCommand { Watch, Help, Version, Usage };

struct WatchCommandLine {
    WatchCommand command = WatchCommand::Watch;
    WatchOptions options;
    // For WatchCommand::Usage: what is wrong, in one line.
    std::string problem;
};

// The camera's number in brelk's list when `camera` is one, all digits.
std::optional<int> cameraNumber(const std::string& camera);

WatchCommandLine parseWatchCommandLine(int argc, char* argv[]);

void printWatchHelp(std::FILE* stream);
void printWatchVersion(std::FILE* stream);
// The line that follows a problem with the command line.
void printWatchUsageHint(std::FILE* stream);
