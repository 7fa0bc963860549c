/*
 * Keeps at most one open event. Each saved snapshot either opens a newly numbered event or extends
 * the open one, and tick or finish closes it.
 */
#include "watch/snapshot_events.h"

void SnapshotEvents::snapshotSaved(const SavedSnapshot& snapshot, Clock::time_point now) {
    // The stale event is closed first, so a snapshot after the gap starts a new event instead of
    // joining the old one.
    tick(now);
    last_ = snapshot;
    lastTime_ = now;
    if (!open_) {
        open_ = true;
        event_ = {event_.number + 1, 1};
        for (EventListener* listener : listeners_) {
            listener->eventStarted(event_, snapshot);
        }
        return;
    }
    ++event_.snapshots;
    for (EventListener* listener : listeners_) {
        listener->snapshotInEvent(event_, snapshot);
    }
}

void SnapshotEvents::tick(Clock::time_point now) {
    if (open_ && now - lastTime_ >= gap_) {
        end();
    }
}

void SnapshotEvents::finish() {
    if (open_) {
        end();
    }
}

void SnapshotEvents::end() {
    open_ = false;
    for (EventListener* listener : listeners_) {
        listener->eventEnded(event_, last_);
    }
}
