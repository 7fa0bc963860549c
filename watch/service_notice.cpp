/*
 * Sends systemd notices. statusText builds the STATUS text, the constructor reads the watchdog
 * interval, and tick sends READY once, then WATCHDOG and STATUS at most once per gap.
 */
#include "watch/service_notice.h"

#include <systemd/sd-daemon.h>

#include <algorithm>

#include "watch/local_time.h"

std::string statusText(const WatchStanding& standing) {
    const std::string snapshots =
        std::to_string(standing.snapshots) + (standing.snapshots == 1 ? " snapshot" : " snapshots");
    if (!standing.lastFrame) {
        return "waiting for the first frame, " + snapshots;
    }
    return "last frame " + localTimeText(*standing.lastFrame) + ", " + snapshots;
}

ServiceNotice::ServiceNotice() {
    std::uint64_t microseconds = 0;
    // A positive result means a watchdog is set for this process. For example, 10 s gives a gap of
    // min(5 s, 1 s) = 1 s.
    if (sd_watchdog_enabled(0, &microseconds) > 0) {
        watchdog_ = true;
        gap_ = std::min<Clock::duration>(std::chrono::microseconds(microseconds / 2), kLongestGap);
    }
}

void ServiceNotice::tick(const WatchStanding& standing, Clock::time_point now) {
    const bool becomesReady = !ready_ && standing.underWay;
    // The ready notice goes out at once, even inside the gap; any other notice waits until the gap
    // since the last one has passed.
    if (!becomesReady && lastNotice_ && now - *lastNotice_ < gap_) {
        return;
    }
    std::string notice;
    if (becomesReady) {
        notice += "READY=1\n";
        ready_ = true;
    }
    if (watchdog_) {
        notice += "WATCHDOG=1\n";
    }
    notice += "STATUS=" + statusText(standing);
    sd_notify(0, notice.c_str());
    lastNotice_ = now;
}

void ServiceNotice::stopping() {
    sd_notify(0, "STOPPING=1\nSTATUS=stopping");
}
