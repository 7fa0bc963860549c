#pragma once

// SIGTERM and SIGINT as requests to stop between two ticks: they are blocked
// in every thread and taken only while the watching waits for its next tick,
// so that a snapshot or a table row under way is always finished first.

#include <chrono>
#include <functional>

// Blocks the stop signals in the calling thread and in every thread started
// after it; call first thing in main.
void blockStopSignals();

// Waits until `deadline`; true when a stop signal came first or was pending.
bool stopRequestedBy(std::chrono::steady_clock::time_point deadline);

// Runs `work` on a thread of its own while waiting for a stop signal. True
// once it is done; false when a stop signal came first, and the work then
// runs on, so that the caller must end the program without undoing
// anything the work uses.
bool doneUnlessStopped(std::function<void()> work);
