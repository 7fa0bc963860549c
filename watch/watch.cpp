/*
 * Drives one watching. watchUntilStopped calls Watch::tick on a fixed interval, and each tick
 * reaps hooks, closes stale events, takes the newest frame and runs the analysis on it.
 * snapshotDue handles each snapshot that falls due: it checks retention, saves, then passes the
 * result to the table, the page, the hook and the event grouping. end and stop both close any open
 * event; end also saves a pending snapshot and reports a source failure.
 */
#include "watch/watch.h"

#include <algorithm>
#include <iterator>

#include "analysis/band.h"
#include "analysis/snapshot.h"
#include "messages/problem_line.h"
#include "messages/save_report.h"
#include "scan/csv_table.h"
#include "scan/snapshot_folder.h"
#include "watch/local_time.h"
#include "watch/running_hooks.h"
#include "watch/snapshot_events.h"
#include "watch/snapshot_hook.h"
#include "watch/snapshot_retention.h"
#include "watch/stop_signals.h"
#include "web/watch_view.h"

Watch::Watch(frame_source::LiveSource& source, const WatchOutputs& outputs, Clock::time_point start)
    : source_(source),
      outputs_(outputs),
      sourceName_(source.name().forMessages()),
      start_(start),
      now_(start) {
    resetAnalysis(outputs_.settings, outputs_.start);
}

TickResult Watch::tick(Clock::time_point now) {
    now_ = now;
    outputs_.runningHooks.reapFinished();
    outputs_.events.tick(now);
    // A zero wait, so the tick never blocks on the source; without a new frame, the last one is
    // analysed again.
    if (frame_source::FramePtr newer = source_.takeNewFrame(std::chrono::milliseconds(0))) {
        frame_ = std::move(newer);
        lastFrameTime_ = std::chrono::system_clock::now();
    }
    // Checked after taking the frame, so the last frame is held when end looks for a pending save.
    if (source_.state() == frame_source::LiveState::kEnded) {
        return end();
    }
    if (outputs_.page != nullptr) {
        outputs_.page->publishSource(source_.state() == frame_source::LiveState::kAway,
                                     source_.failure());
    }
    if (frame_ != nullptr) {
        ++analyses_;
        tickFrame(frame_->shown(), outputs_.settings, *this);
        if (outputs_.page != nullptr) {
            outputs_.page->publishAnalysis(analyses_, outputs_.settings, frame_->shown());
        }
    }
    return TickResult::Going;
}

WatchStanding Watch::standing() const {
    const bool retrying = source_.state() == frame_source::LiveState::kAway;
    // Under way once any frame is held, or while the source is away and being retried.
    return {frame_ != nullptr || retrying, lastFrameTime_, snapshots_};
}

// brelk's next tick would still save the snapshot that the last frame asked
// for, with that frame, which its camera left on the screen.
TickResult Watch::end() {
    if (frame_ != nullptr) {
        // Only with a frame held, since snapshotDue saves frame_'s full picture.
        if (const DueSnapshot due = takePendingSave()) {
            snapshotDue(due);
        }
    }
    stop();
    if (!source_.failure().empty()) {
        sayProblem(outputs_.messages, "brelk-watch", sourceName_, source_.failure());
        return TickResult::Failed;
    }
    return TickResult::Ended;
}

void Watch::stop() {
    outputs_.events.finish();
}

void Watch::snapshotDue(const DueSnapshot& due) {
    // Only a save with a file name asks retention; a held save is dropped with no count, row or
    // hook.
    if (outputs_.retention != nullptr && due.fileName != nullptr &&
        !outputs_.retention->maySave(now_)) {
        return;
    }
    const SaveOutcome outcome = outputs_.folder.save(due, frame_->full());
    // When say returns true, the file is not counted, listed or handed to the hook.
    if (outputs_.saveReport.say(outcome)) {
        return;
    }
    if (outputs_.retention != nullptr) {
        outputs_.retention->written(outcome.fileName);
    }
    ++snapshots_;
    const auto time = std::chrono::system_clock::now();
    // Rows are written only for triggered snapshots; seconds count from the watching's start, e.g.
    // 90.5 after a minute and a half.
    if (outputs_.table != nullptr && due.trigger) {
        const double seconds = std::chrono::duration<double>(now_ - start_).count();
        outputs_.table->write({localTimeText(time), sourceName_, outcome.fileName, analyses_,
                               seconds, due.trigger->total, due.trigger->zones});
    }
    if (outputs_.page != nullptr) {
        outputs_.page->snapshotSaved(outcome.fileName);
    }
    outputs_.hook.run(outcome.fileName);
    // Total and zones start at zero and are filled only from a trigger.
    SavedSnapshot saved{outcome.fileName, time, 0, {}};
    if (due.trigger) {
        saved.total = due.trigger->total;
        std::copy(std::begin(due.trigger->zones), std::end(due.trigger->zones),
                  saved.zones.begin());
    }
    // The steady now_, not the wall-clock time, goes to the events, so clock changes do not move
    // their gap.
    outputs_.events.snapshotSaved(saved, now_);
}

int watchUntilStopped(Watch& watch, ServiceNotice& notice) {
    auto next = Watch::Clock::now();
    for (;;) {
        const auto now = Watch::Clock::now();
        const TickResult result = watch.tick(now);
        notice.tick(watch.standing(), now);
        switch (result) {
            case TickResult::Going:
                break;
            case TickResult::Ended:
                return 0;
            case TickResult::Failed:
                return 1;
        }
        // The next tick is counted from the previous target, not from the end of this tick, so the
        // interval does not drift by the tick's own time. With a 100 ms interval and a 30 ms tick,
        // the wait is only the 70 ms left.
        next += kTickInterval;
        // A tick that came late, or a machine that slept: the ticks go on
        // from now instead of catching up in a burst.
        next = std::max(next, Watch::Clock::now());
        // Stop signals are taken only here, between ticks; unlike end, a stop saves no pending
        // snapshot, and it returns 0.
        if (stopRequestedBy(next)) {
            notice.stopping();
            watch.stop();
            return 0;
        }
    }
}
