#include "watch/stop_signals.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>

namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

TEST(StopSignals, AreTakenWhileWaitingForTheNextTick) {
    blockStopSignals();
    const auto start = steady_clock::now();
    EXPECT_FALSE(stopRequestedBy(start + milliseconds(40)));
    EXPECT_GE(steady_clock::now() - start, milliseconds(40));

    // One that came while a tick was at work waits, blocked, for the next
    // wait, which then ends at once.
    for (int signal : {SIGTERM, SIGINT}) {
        ::raise(signal);
        const auto raised = steady_clock::now();
        EXPECT_TRUE(stopRequestedBy(raised + std::chrono::seconds(5)));
        EXPECT_LT(steady_clock::now() - raised, milliseconds(500));
    }
}

}  // namespace
