#pragma once

// What the page shows, handed over from the tick to the page's server. The
// tick only publishes: the figures and the source's state under a short
// lock, and the shown picture copied only when the server asked for one.
// The server's threads read it without ever holding up the tick.

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "analysis/band.h"
#include "analysis/frame_tick.h"

namespace web {

// The snapshots the page lists, the newest first.
constexpr std::size_t kListedSnapshots = 12;

// The analysis window's figures after one analysis.
struct Figures {
    // Analyses so far; 0 before the first frame.
    long analysis = 0;
    std::int32_t total = 0;
    int threshold = 0;
    std::array<std::int32_t, kZoneCount> zones{};
    // The number the next snapshot gets.
    int nextNumber = 1;
    // The band's two lines as rows of the shown picture, counted from the top.
    int bandTopRow = 0;
    int bandBottomRow = 0;
};

enum class SourceState {
    // Not opened yet.
    Starting,
    Watching,
    Gone,
    // Watching again after it was gone.
    Back,
};

struct SourceReport {
    // Without user and password.
    std::string name;
    SourceState state = SourceState::Starting;
    // Why it is, or last was, gone.
    std::string reason;
    // When the state began.
    std::chrono::system_clock::time_point since;
};

struct ListedSnapshot {
    int number;
    // As it was written, the folder included.
    std::string path;
    std::chrono::system_clock::time_point time;
};

// The shown picture of one analysis: 32-bit pixels blue, green, red, unused,
// top row first, rows width * 4 bytes apart.
struct Picture {
    std::vector<std::uint8_t> pixels;
    int width = 0;
    int height = 0;
    long analysis = 0;
};

class WatchView {
  public:
    explicit WatchView(std::string sourceName);

    // The tick's side. After each analysis, on the tick's thread: takes the
    // analysis' own figures as measureBand() and the trigger left them.
    void publishAnalysis(long analysis, const AnalysisSettings& settings, const VideoFrame& shown);
    // Every tick: whether the source is away and why.
    void publishSource(bool away, const std::string& reason);
    void snapshotSaved(const std::string& path);

    // The server's side.
    Figures figures() const;
    SourceReport source() const;
    std::vector<ListedSnapshot> snapshots() const;
    std::optional<ListedSnapshot> snapshot(int number) const;
    // Asks the tick for its next picture and waits at most `wait` for it:
    // true with `picture` filled when it came.
    bool nextPicture(Picture* picture, std::chrono::milliseconds wait);

  private:
    mutable std::mutex mutex_;
    Figures figures_;
    SourceReport source_;
    std::deque<ListedSnapshot> snapshots_;

    std::atomic<bool> pictureWanted_{false};
    std::mutex pictureMutex_;
    std::condition_variable pictureCame_;
    Picture picture_;
    bool pictureFresh_ = false;

    // The tick's own: what it published last.
    std::optional<bool> tickAway_;
    std::string tickReason_;
};

// The snapshot number of a name "DIR/xxN.jpg" (whatever its ending); nothing
// for any other name.
std::optional<int> snapshotNumberOf(const std::string& path);

}  // namespace web
