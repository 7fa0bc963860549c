#include "tests/support/repeat_until.h"

bool repeatUntil(const std::function<bool()>& step, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        if (step()) {
            return true;
        }
    }
    return false;
}
