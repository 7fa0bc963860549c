#pragma once

// The real brelk-watch, started in a folder of its own without any display,
// watched from the test while it runs and stopped by a signal.

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

#include "tests/support/text_files.h"

struct WatchSetup {
    // The largest file it may write, in bytes, as `ulimit -f` sets it; 0:
    // no limit.
    long fileSizeLimit = 0;
    // NAME=value each, set besides the test's own environment.
    std::vector<std::string> environment;
    // A test run as root starts it as the user nobody, as a service runs as
    // a user of its own.
    bool unprivileged = false;
};

class WatchRun {
  public:
    // Starts brelk-watch with `arguments` in `folder`, with DISPLAY and
    // WAYLAND_DISPLAY unset.
    WatchRun(const std::string& folder, const std::vector<std::string>& arguments,
             const WatchSetup& setup = {});
    WatchRun(const WatchRun&) = delete;
    WatchRun& operator=(const WatchRun&) = delete;
    // Kills a program the test left running.
    ~WatchRun();

    void signal(int number) const;
    // Waits at most `limit` for the program's end: its exit status, 128 +
    // the signal's number when a signal ended it, -1 when it ran on (it is
    // then killed).
    int exitStatus(std::chrono::milliseconds limit);
    bool running();
    pid_t pid() const { return child_; }

    std::string out() const;
    std::string err() const;

  private:
    std::string outPath_;
    std::string errPath_;
    pid_t child_ = -1;
    int status_ = -1;
};

// The names of the snapshots xxN.jpg in `folder`, by their number.
std::vector<std::string> snapshotsIn(const std::string& folder);
