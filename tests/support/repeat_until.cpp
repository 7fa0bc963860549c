/*
 * repeatUntil calls step back to back without a pause, while pollUntil sleeps 20 ms between looks;
 * both use steady_clock, so a change of wall time moves no deadline.
 */
#include "tests/support/repeat_until.h"

#include <thread>

bool repeatUntil(const std::function<bool()>& step, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        if (step()) {
            return true;
        }
    }
    return false;
}

bool pollUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // The condition is looked at before the deadline, so one already true returns true even with a
    // zero limit.
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}
