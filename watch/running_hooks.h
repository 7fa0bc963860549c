#pragma once

// The hooks brelk-watch has started that still run, all programs together:
// at most a limit at once, so that a burst of snapshots cannot fill the
// machine with mail programs, and each collected once it ends. A hook past
// the limit is dropped; the first of a run of drops is told in one line.

#include <sys/types.h>

#include <cstdio>
#include <string>
#include <vector>

class RunningHooks {
  public:
    RunningHooks(int most, std::FILE* messages) : most_(most), messages_(messages) {}
    RunningHooks(const RunningHooks&) = delete;
    RunningHooks& operator=(const RunningHooks&) = delete;

    // Whether `program` may start now; its place is then kept for it.
    bool take(const std::string& program);
    // The hook that took the last place started as `child`.
    void started(pid_t child);
    // Or it could not start.
    void failed();
    // Collects the hooks that have ended, whatever their status.
    void reapFinished();

  private:
    int most_;
    std::FILE* messages_;
    std::vector<pid_t> running_;
    int starting_ = 0;
    bool dropping_ = false;
};
