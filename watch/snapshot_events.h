#pragma once

// Snapshots grouped into events, as one passer-by makes a run of them:
// snapshots less than the gap apart belong to one event, which ends once
// the gap has passed after its last. Listeners hear of an event's start,
// of each further snapshot in it and of its end.

#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/band.h"

// A snapshot written, with the measurement that asked for it.
struct SavedSnapshot {
    std::string path;
    // When it was written, a tick after its trigger: the table's time.
    std::chrono::system_clock::time_point time;
    // The trigger's total change, and the zones' beside it; zero for a
    // snapshot no trigger asked for.
    int total;
    std::array<std::int32_t, kZoneCount> zones;
};

struct Event {
    // From 1 in a run.
    long number;
    // The event's snapshots so far, the one at hand included.
    long snapshots;
};

class EventListener {
  public:
    // With the event's first snapshot.
    virtual void eventStarted(const Event& event, const SavedSnapshot& first) = 0;
    // With each snapshot after the first.
    virtual void snapshotInEvent(const Event& event, const SavedSnapshot& snapshot) = 0;
    // With the event's last snapshot.
    virtual void eventEnded(const Event& event, const SavedSnapshot& last) = 0;

  protected:
    ~EventListener() = default;
};

class SnapshotEvents {
  public:
    using Clock = std::chrono::steady_clock;

    explicit SnapshotEvents(Clock::duration gap) : gap_(gap) {}

    // Listeners are told in the order they were added; each must outlive
    // this.
    void addListener(EventListener& listener) { listeners_.push_back(&listener); }

    void snapshotSaved(const SavedSnapshot& snapshot, Clock::time_point now);
    // Ends the event whose last snapshot is the gap or more before `now`.
    void tick(Clock::time_point now);
    // Ends an event still open, as the watching stops.
    void finish();

  private:
    void end();

    Clock::duration gap_;
    std::vector<EventListener*> listeners_;
    bool open_ = false;
    Event event_{0, 0};
    SavedSnapshot last_;
    Clock::time_point lastTime_;
};
