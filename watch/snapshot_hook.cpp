/*
 * Starts hook programs with posix_spawnp. SpawnAttributes and SpawnDescriptors set up the child's
 * signals and descriptors, hookEnvironment filters the inherited environment, and startHook builds
 * argv and spawns. SnapshotHook wraps startHook with the RunningHooks limit and a single message
 * per failure. Each startHook call builds fresh attributes and file actions and destroys them when
 * it returns.
 */
#include "watch/snapshot_hook.h"

#include <spawn.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <string_view>

#include "messages/problem_line.h"
#include "watch/running_hooks.h"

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
        // The child's mask is emptied so that the stop signals blocked here reach it.
        posix_spawnattr_setsigmask(&attributes_, &none);
        sigset_t defaults;
        sigemptyset(&defaults);
        for (int signal : {SIGTERM, SIGINT, SIGHUP, SIGPIPE, SIGXFSZ, SIGCHLD}) {
            sigaddset(&defaults, signal);
        }
        // Signals in this set are reset to their default action in the child; a signal ignored
        // here would otherwise stay ignored across exec.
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

// Standard output onto standard error, everything above 2 closed.
class SpawnDescriptors {
  public:
    SpawnDescriptors() {
        posix_spawn_file_actions_init(&actions_);
        posix_spawn_file_actions_adddup2(&actions_, STDERR_FILENO, STDOUT_FILENO);
        // A glibc extension that closes every descriptor from 3 upward in the child.
        posix_spawn_file_actions_addclosefrom_np(&actions_, STDERR_FILENO + 1);
    }
    ~SpawnDescriptors() { posix_spawn_file_actions_destroy(&actions_); }
    SpawnDescriptors(const SpawnDescriptors&) = delete;
    SpawnDescriptors& operator=(const SpawnDescriptors&) = delete;

    const posix_spawn_file_actions_t* get() const { return &actions_; }

  private:
    posix_spawn_file_actions_t actions_;
};

bool isOwnSetting(std::string_view variable) {
    // rfind at position 0 tests for a prefix: only a match at the first character counts.
    return variable.rfind("BRELK_", 0) == 0 || variable.rfind("CREDENTIALS_DIRECTORY=", 0) == 0;
}

std::vector<char*> hookEnvironment(std::vector<std::string>& variables) {
    std::vector<char*> environment;
    // Inherited entries are passed on as the same pointers, not copied.
    for (char** variable = environ; *variable != nullptr; ++variable) {
        if (!isOwnSetting(*variable)) {
            environment.push_back(*variable);
        }
    }
    for (std::string& variable : variables) {
        // These point into `variables`, so they are only valid while that vector lives; startHook
        // passes its own copy for that.
        environment.push_back(variable.data());
    }
    environment.push_back(nullptr);
    return environment;
}

}  // namespace

int startHook(const std::string& program, const std::vector<std::string>& arguments, pid_t& child,
              const std::vector<std::string>& variables) {
    const SpawnAttributes attributes;
    const SpawnDescriptors descriptors;
    std::vector<std::string> words{program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    // A copy, because the spawn takes char*, which data() on const strings cannot give.
    std::vector<std::string> added = variables;
    std::vector<char*> environment = hookEnvironment(added);
    return posix_spawnp(&child, program.c_str(), descriptors.get(), attributes.get(), argv.data(),
                        environment.data());
}

SnapshotHook::SnapshotHook(std::string program, RunningHooks& running, std::FILE* messages)
    : program_(std::move(program)), running_(running), messages_(messages) {}

void SnapshotHook::run(const std::string& snapshot) {
    run(std::vector<std::string>{snapshot});
}

void SnapshotHook::run(const std::vector<std::string>& arguments,
                       const std::vector<std::string>& variables) {
    // take is asked only for a non-empty program, so an unset hook never holds a place.
    if (program_.empty() || !running_.take(program_)) {
        return;
    }
    pid_t child = 0;
    const int failure = startHook(program_, arguments, child, variables);
    if (failure != 0) {
        running_.failed();
        // Only a new errno value is told. For example, ENOENT at every snapshot gives one line,
        // until a successful start resets toldFailure_ to 0.
        if (failure != toldFailure_) {
            sayProblem(messages_, "brelk-watch", program_, std::strerror(failure));
            toldFailure_ = failure;
        }
        return;
    }
    toldFailure_ = 0;
    running_.started(child);
}
