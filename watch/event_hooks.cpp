/*
 * Runs the event's start and end programs through two SnapshotHook objects that share one
 * RunningHooks. Each program gets the snapshot's path as its argument, and environment variables
 * built from the event and that snapshot.
 */
#include "watch/event_hooks.h"

#include <vector>

#include "watch/local_time.h"

namespace {

std::vector<std::string> eventVariables(const Event& event, const SavedSnapshot& snapshot) {
    // Each entry is a NAME=value string, and the time is given as localTimeText writes it.
    return {"BRELK_EVENT=" + std::to_string(event.number),
            "BRELK_EVENT_SNAPSHOTS=" + std::to_string(event.snapshots),
            "BRELK_TOTAL=" + std::to_string(snapshot.total),
            "BRELK_TIME=" + localTimeText(snapshot.time)};
}

}  // namespace

EventHooks::EventHooks(const std::string& onStart, const std::string& onEnd, RunningHooks& running,
                       std::FILE* messages)
    : onStart_(onStart, running, messages), onEnd_(onEnd, running, messages) {}

void EventHooks::eventStarted(const Event& event, const SavedSnapshot& first) {
    onStart_.run({first.path}, eventVariables(event, first));
}

void EventHooks::eventEnded(const Event& event, const SavedSnapshot& last) {
    onEnd_.run({last.path}, eventVariables(event, last));
}
