/*
 * Counts the hooks against one limit: take reserves a place, started or failed settles that place,
 * and reapFinished frees the places of children that have ended.
 */
#include "watch/running_hooks.h"

#include <sys/wait.h>

#include <algorithm>

#include "messages/escaped_name.h"

bool RunningHooks::take(const std::string& program) {
    // Places reserved by take but not yet settled count as busy, so two takes before either start
    // cannot both pass the limit.
    const int busy = static_cast<int>(running_.size()) + starting_;
    if (busy < most_) {
        ++starting_;
        // Any take that succeeds clears the flag, so the next drop after it is told again.
        dropping_ = false;
        return true;
    }
    if (!dropping_) {
        std::fprintf(messages_,
                     "brelk-watch: %s: not run: %d hooks still running (--hook-limit); hooks are "
                     "dropped until one ends\n",
                     escapedName(program).c_str(), busy);
        dropping_ = true;
    }
    return false;
}

void RunningHooks::started(pid_t child) {
    --starting_;
    running_.push_back(child);
}

void RunningHooks::failed() {
    --starting_;
}

void RunningHooks::reapFinished() {
    running_.erase(std::remove_if(running_.begin(), running_.end(),
                                  [](pid_t child) {
                                      int status = 0;
                                      // WNOHANG returns 0 while the child still runs; a pid or -1
                                      // removes the entry.
                                      return waitpid(child, &status, WNOHANG) != 0;
                                  }),
                   running_.end());
}
