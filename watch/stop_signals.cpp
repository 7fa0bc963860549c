#include "watch/stop_signals.h"

#include <pthread.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <ctime>

namespace {

sigset_t stopSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    return signals;
}

}  // namespace

void blockStopSignals() {
    const sigset_t signals = stopSignals();
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
}

bool stopRequestedBy(std::chrono::steady_clock::time_point deadline) {
    const sigset_t signals = stopSignals();
    for (;;) {
        const auto left = deadline - std::chrono::steady_clock::now();
        const auto wait = std::chrono::duration_cast<std::chrono::nanoseconds>(
            std::max(left, std::chrono::steady_clock::duration::zero()));
        const timespec timeout{static_cast<time_t>(wait.count() / 1000000000),
                               static_cast<long>(wait.count() % 1000000000)};
        if (sigtimedwait(&signals, nullptr, &timeout) > 0) {
            return true;
        }
        if (errno != EINTR) {
            return false;
        }
    }
}
