#include "tests/watch/watch_run.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <regex>

#include "tests/support/repeat_until.h"
#include "tests/support/tested_program.h"

namespace fs = std::filesystem;

WatchRun::WatchRun(const std::string& folder, const std::vector<std::string>& arguments,
                   const WatchSetup& setup)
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
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    for (const std::string& variable : setup.environment) {
        const std::size_t equals = variable.find('=');
        ::setenv(variable.substr(0, equals).c_str(), variable.substr(equals + 1).c_str(), 1);
    }
    if (setup.unprivileged && ::geteuid() == 0) {
        constexpr uid_t kNobody = 65534;
        if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) {
            ::_exit(126);
        }
    }
    becomeTestedProgram(BRELK_WATCH_PROGRAM, arguments, setup.fileSizeLimit);
}

WatchRun::~WatchRun() {
    if (running()) {
        ::kill(child_, SIGKILL);
        ::waitpid(child_, nullptr, 0);
    }
    fs::remove(outPath_);
    fs::remove(errPath_);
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
    if (!pollUntil([this] { return !running(); }, limit)) {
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
