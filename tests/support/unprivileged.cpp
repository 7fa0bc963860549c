/*
 * Lets a test give up root for the user nobody. Files are handed over with chown, and work runs in
 * a forked child that sets all its group and user ids to nobody's before it starts.
 */
#include "tests/support/unprivileged.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

namespace {

constexpr uid_t kNobody = 65534;
constexpr gid_t kNogroup = 65534;

}  // namespace

bool runsAsRoot() {
    return ::geteuid() == 0;
}

// A failed chown is only reported on standard error, and the test goes on.
void handToWorker(const std::string& path) {
    if (runsAsRoot() && ::chown(path.c_str(), kNobody, kNogroup) != 0) {
        ::perror(path.c_str());
    }
}

void becomeWorker() {
    if (!runsAsRoot()) {
        return;
    }
    // Supplementary groups are cleared and the group is set before the user, because once
    // setresuid has dropped root the process may no longer change its groups.
    if (::setgroups(0, nullptr) != 0 || ::setresgid(kNogroup, kNogroup, kNogroup) != 0 ||
        ::setresuid(kNobody, kNobody, kNobody) != 0) {
        ::_exit(126);
    }
}

int runAsWorker(const std::function<int()>& work) {
    if (!runsAsRoot()) {
        return work();
    }
    const pid_t child = ::fork();
    if (child == 0) {
        becomeWorker();
        ::_exit(work());
    }
    // Statuses above 125, such as becomeWorker's 126, give -1, as do a death by signal and a
    // failed fork.
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) > 125) {
        return -1;
    }
    return WEXITSTATUS(status);
}
