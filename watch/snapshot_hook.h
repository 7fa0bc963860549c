#pragma once

// The program run for each new snapshot, with the snapshot's path as its one
// argument: started directly, never through a shell, and never waited for.

#include <sys/types.h>

#include <cstdio>
#include <string>
#include <vector>

class SnapshotHook {
  public:
    // Empty `program`: nothing is run. A program without a slash is looked
    // for in PATH.
    SnapshotHook(std::string program, std::FILE* messages);
    SnapshotHook(const SnapshotHook&) = delete;
    SnapshotHook& operator=(const SnapshotHook&) = delete;

    void run(const std::string& snapshot);
    // Collects the runs that have ended, whatever their status.
    void reapFinished();

  private:
    std::string program_;
    std::FILE* messages_;
    std::vector<pid_t> running_;
    // The last failure to start told, so that a missing program is told once
    // and not at every snapshot.
    int toldFailure_ = 0;
};
