#pragma once

// What the service manager is told of the watching (systemd's Type=notify):
// ready once the first frame is analysed or retrying has begun, alive from
// the tick while it runs (its watchdog restarts a watching that hangs), and
// a status line with the last frame's time and the snapshots saved. Outside
// a service each notice is a call that does nothing.

#include <chrono>
#include <optional>
#include <string>

// Where the watching stands after a tick.
struct WatchStanding {
    // A frame has been analysed, or the source is being tried again.
    bool underWay;
    // When the newest frame came; none before the first.
    std::optional<std::chrono::system_clock::time_point> lastFrame;
    long snapshots;
};

// The status line, e.g. "last frame 2026-12-17T16:30:20.120+01:00, 3
// snapshots".
std::string statusText(const WatchStanding& standing);

class ServiceNotice {
  public:
    using Clock = std::chrono::steady_clock;

    // Takes the watchdog's interval from the environment the service
    // manager set.
    ServiceNotice();

    // After each tick at `now`.
    void tick(const WatchStanding& standing, Clock::time_point now);
    // Once a stop signal came.
    void stopping();

  private:
    // How often a notice goes out: half the watchdog's interval, so that a
    // late tick does not miss it, and at most this.
    static constexpr std::chrono::seconds kLongestGap{1};

    bool watchdog_ = false;
    Clock::duration gap_ = kLongestGap;
    bool ready_ = false;
    std::optional<Clock::time_point> lastNotice_;
};
