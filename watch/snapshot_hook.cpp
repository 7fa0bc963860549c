#include "watch/snapshot_hook.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <csignal>
#include <cstring>

#include "messages/escaped_name.h"

extern char** environ;

namespace {

// brelk-watch blocks its stop signals and ignores some others; the program
// it starts gets the signal handling a program expects.
class SpawnAttributes {
  public:
    SpawnAttributes() {
        posix_spawnattr_init(&attributes_);
        sigset_t none;
        sigemptyset(&none);
        posix_spawnattr_setsigmask(&attributes_, &none);
        sigset_t defaults;
        sigemptyset(&defaults);
        for (int signal : {SIGTERM, SIGINT, SIGHUP, SIGPIPE, SIGXFSZ, SIGCHLD}) {
            sigaddset(&defaults, signal);
        }
        posix_spawnattr_setsigdefault(&attributes_, &defaults);
        posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    }
    ~SpawnAttributes() { posix_spawnattr_destroy(&attributes_); }
    SpawnAttributes(const SpawnAttributes&) = delete;
    SpawnAttributes& operator=(const SpawnAttributes&) = delete;

    const posix_spawnattr_t* get() const { return &attributes_; }

  private:
    posix_spawnattr_t attributes_;
};

}  // namespace

SnapshotHook::SnapshotHook(std::string program, std::FILE* messages)
    : program_(std::move(program)), messages_(messages) {}

void SnapshotHook::run(const std::string& snapshot) {
    if (program_.empty()) {
        return;
    }
    const SpawnAttributes attributes;
    std::string program = program_;
    std::string argument = snapshot;
    char* arguments[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    const int failure =
        posix_spawnp(&child, program.c_str(), nullptr, attributes.get(), arguments, environ);
    if (failure != 0) {
        if (failure != toldFailure_) {
            std::fprintf(messages_, "brelk-watch: %s: %s\n", escapedName(program_).c_str(),
                         std::strerror(failure));
            toldFailure_ = failure;
        }
        return;
    }
    toldFailure_ = 0;
    running_.push_back(child);
}

void SnapshotHook::reapFinished() {
    running_.erase(std::remove_if(running_.begin(), running_.end(),
                                  [](pid_t child) {
                                      int status = 0;
                                      return waitpid(child, &status, WNOHANG) != 0;
                                  }),
                   running_.end());
}
