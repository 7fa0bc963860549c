/*
 * Treats the stop signals as blocked, pending signals rather than as handlers. They are blocked
 * first, then collected synchronously with sigtimedwait, either between ticks or while a worker
 * thread runs.
 */
#include "watch/stop_signals.h"

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <memory>
#include <thread>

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
    // Threads created later inherit this mask, which is why this must run before any thread
    // starts.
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
        // EINTR means another signal broke the wait, so the loop waits again for the time left;
        // any other error, such as EAGAIN at the deadline, means no stop came.
        if (errno != EINTR) {
            return false;
        }
    }
}

bool doneUnlessStopped(std::function<void()> work) {
    const auto done = std::make_shared<std::atomic<bool>>(false);
    std::thread worker([work = std::move(work), done] {
        work();
        *done = true;
    });
    while (!*done) {
        // Waits in 20 ms slices, so the loop sees done soon after the work ends.
        if (stopRequestedBy(std::chrono::steady_clock::now() + std::chrono::milliseconds(20))) {
            // Detached because join would wait for the work; the shared done flag stays valid for
            // the worker after this returns.
            worker.detach();
            return false;
        }
    }
    worker.join();
    return true;
}
