#pragma once

// brelk's tick without its windows: every 40 ms the newest frame of the
// watched source goes through the analysis exactly as brelk's main window
// and its shown analysis window take it, and the snapshots it asks for are
// saved at the source's size, listed and announced.

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>

#include "analysis/frame_tick.h"
#include "source/live_source.h"
#include "watch/service_notice.h"

class CsvTable;
class RunningHooks;
class SaveReport;
class SnapshotEvents;
class SnapshotFolder;
class SnapshotHook;
class SnapshotRetention;
namespace web {
class WatchView;
}

constexpr std::chrono::milliseconds kTickInterval{40};

struct WatchOutputs {
    AnalysisSettings settings;
    StartingBackground start;
    SnapshotFolder& folder;
    // Null: every snapshot is kept.
    SnapshotRetention* retention;
    // Null: no table.
    CsvTable* table;
    // Run for each snapshot.
    SnapshotHook& hook;
    // Every hook's, collected at each tick.
    RunningHooks& runningHooks;
    SnapshotEvents& events;
    // Where failed saves are told.
    SaveReport& saveReport;
    // Where a recording that cannot be played is told.
    std::FILE* messages;
    // Null: no page.
    web::WatchView* page = nullptr;
};

enum class TickResult {
    Going,
    // A recording came to its end.
    Ended,
    // A recording that could not be played, or broke off.
    Failed,
};

class Watch : private SnapshotHandler {
  public:
    using Clock = std::chrono::steady_clock;

    // `source` has been opened, or tried.
    Watch(frame_source::LiveSource& source, const WatchOutputs& outputs, Clock::time_point start);

    // One tick at `now`. With no new frame the tick analyses the last one
    // again, as brelk's read-back reads the picture that its camera left on
    // the screen, also while the source is away; before the first frame it
    // does nothing.
    TickResult tick(Clock::time_point now);
    WatchStanding standing() const;
    // The watching stops: an event still open ends.
    void stop();

  private:
    TickResult end();
    void snapshotDue(const DueSnapshot& due) override;

    frame_source::LiveSource& source_;
    WatchOutputs outputs_;
    std::string sourceName_;
    Clock::time_point start_;
    Clock::time_point now_;
    frame_source::FramePtr frame_;
    // The analyses so far, the current one included; what the cooldown counts.
    long analyses_ = 0;
    std::optional<std::chrono::system_clock::time_point> lastFrameTime_;
    // Written in this run.
    long snapshots_ = 0;
};

// Ticks every kTickInterval until SIGTERM or SIGINT (0), the end of a
// recording (0) or a recording that cannot be played (1), telling `notice`
// after each tick.
int watchUntilStopped(Watch& watch, ServiceNotice& notice);
