#include "signals/stop_request.h"

#include <signal.h>

#include <atomic>

namespace {

constexpr int kStatusOfSignal = 128;

// Lock-free, so that the handler may set it.
std::atomic<int> noted{0};
static_assert(std::atomic<int>::is_always_lock_free);

void noteSignal(int signal) {
    int none = 0;
    noted.compare_exchange_strong(none, signal);
}

}  // namespace

void noteStopSignals() {
    struct sigaction action {};
    action.sa_handler = noteSignal;
    sigemptyset(&action.sa_mask);
    // The first signal puts the default back, so that a second one ends the
    // program at once; SA_RESTART keeps interrupted calls going.
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

int stopSignal() {
    return noted.load();
}

int stopStatus() {
    return kStatusOfSignal + stopSignal();
}
