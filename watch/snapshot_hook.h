#pragma once

// The programs brelk-watch runs (for each new snapshot, and for any other
// hook): started directly, never through a shell, and never waited for.
// Each starts as a program expects to start, holding nothing of the
// service's own: its standard output goes to standard error (so that it
// never lands in a table written to standard output), the program's own
// settings variables (BRELK_..., where a camera's password may stand, and
// the service's credentials folder) are left out of its environment, and no
// descriptor above 2 (sockets of the camera, the table) is open in it.

#include <sys/types.h>

#include <cstdio>
#include <string>
#include <vector>

class RunningHooks;

// Starts `program` (looked for in PATH when it has no slash) with
// `arguments` and `variables` (NAME=value each) added to its environment;
// returns 0 and the child in `child`, or the errno value that kept it from
// starting.
int startHook(const std::string& program, const std::vector<std::string>& arguments, pid_t& child,
              const std::vector<std::string>& variables = {});

// A hook run again and again: a failure to start is told once, not at every
// run, and a run past the limit of `running` is dropped.
class SnapshotHook {
  public:
    // Empty `program`: nothing is run.
    SnapshotHook(std::string program, RunningHooks& running, std::FILE* messages);
    SnapshotHook(const SnapshotHook&) = delete;
    SnapshotHook& operator=(const SnapshotHook&) = delete;

    // The snapshot's path as the one argument.
    void run(const std::string& snapshot);
    void run(const std::vector<std::string>& arguments,
             const std::vector<std::string>& variables = {});

  private:
    std::string program_;
    RunningHooks& running_;
    std::FILE* messages_;
    // The last failure to start told, so that a missing program is told once
    // and not at every snapshot.
    int toldFailure_ = 0;
};
