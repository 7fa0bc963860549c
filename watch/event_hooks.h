#pragma once

// The programs run at an event's start and at its end (--on-event-start,
// --on-event-end): each with the snapshot's path as its one argument (the
// event's first, or its last) and the event in its environment:
//   BRELK_EVENT            the event's number, from 1 in a run
//   BRELK_EVENT_SNAPSHOTS  its snapshots so far
//   BRELK_TOTAL            the total change whose trigger asked for it
//   BRELK_TIME             the trigger's snapshot's time, as the table has it

#include <cstdio>
#include <string>

#include "watch/snapshot_events.h"
#include "watch/snapshot_hook.h"

class EventHooks : public EventListener {
  public:
    // An empty program: nothing is run then.
    EventHooks(const std::string& onStart, const std::string& onEnd, RunningHooks& running,
               std::FILE* messages);

    void eventStarted(const Event& event, const SavedSnapshot& first) override;
    void snapshotInEvent(const Event&, const SavedSnapshot&) override {}
    void eventEnded(const Event& event, const SavedSnapshot& last) override;

  private:
    SnapshotHook onStart_;
    SnapshotHook onEnd_;
};
