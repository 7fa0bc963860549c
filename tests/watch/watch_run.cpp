#include "tests/watch/watch_run.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <thread>

namespace fs = std::filesystem;

WatchRun::WatchRun(const std::string& folder, const std::vector<std::string>& arguments,
                   long fileSizeLimit)
    : outPath_(folder + ".out"), errPath_(folder + ".err") {
    child_ = ::fork();
    if (child_ != 0) {
        return;
    }
    if (::chdir(folder.c_str()) != 0) {
        ::_exit(126);
    }
    ::dup2(::open(outPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), STDOUT_FILENO);
    ::dup2(::open(errPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), STDERR_FILENO);
    // Nothing of the test's own, such as a test camera's listening socket,
    // may stay open in the program.
    ::close_range(3, ~0U, 0);
    if (fileSizeLimit > 0) {
        const rlimit limit{static_cast<rlim_t>(fileSizeLimit), static_cast<rlim_t>(fileSizeLimit)};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    // GLib never frees its quark table once a network camera's stream has
    // made it outgrow its first block; the program's own leaks are looked
    // for in the tests of its parts.
    if (const char* sanitizer = std::getenv("ASAN_OPTIONS")) {
        ::setenv("ASAN_OPTIONS", (std::string(sanitizer) + ":detect_leaks=0").c_str(), 1);
    }
    std::vector<char*> argv{const_cast<char*>(BRELK_WATCH_PROGRAM)};
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    ::execv(BRELK_WATCH_PROGRAM, argv.data());
    ::_exit(127);
}

WatchRun::~WatchRun() {
    if (running()) {
        ::kill(child_, SIGKILL);
        ::waitpid(child_, nullptr, 0);
    }
    fs::remove(outPath_);
    fs::remove(errPath_);
}

bool WatchRun::waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= end) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

void WatchRun::signal(int number) const {
    ::kill(child_, number);
}

bool WatchRun::running() {
    if (status_ != -1) {
        return false;
    }
    int status = 0;
    if (::waitpid(child_, &status, WNOHANG) != child_) {
        return true;
    }
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return false;
}

int WatchRun::exitStatus(std::chrono::milliseconds limit) {
    if (!waitUntil([this] { return !running(); }, limit)) {
        ::kill(child_, SIGKILL);
        ::waitpid(child_, nullptr, 0);
        status_ = 128 + SIGKILL;
        return -1;
    }
    return status_;
}

std::string WatchRun::out() const {
    return contentOf(outPath_);
}

std::string WatchRun::err() const {
    return contentOf(errPath_);
}

std::vector<std::string> snapshotsIn(const std::string& folder) {
    static const std::regex snapshot("xx([1-9][0-9]*)\\.jpg");
    std::vector<std::pair<long, std::string>> numbered;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        std::smatch match;
        if (std::regex_match(name, match, snapshot)) {
            numbered.emplace_back(std::stol(match[1]), name);
        }
    }
    std::sort(numbered.begin(), numbered.end());
    std::vector<std::string> names;
    for (const auto& [number, name] : numbered) {
        names.push_back(name);
    }
    return names;
}
