#pragma once

// A source watched live: only its newest frame counts. Frames are decoded,
// converted and scaled on GStreamer's threads, paced by the clock (a
// recording plays at its own speed), and a frame that was not taken before
// the next one came is dropped. Used from one thread. Free of Qt and
// GStreamer.

#include <chrono>
#include <memory>
#include <string>

#include "source/frame.h"
#include "source/source_name.h"

namespace frame_source {

// How long a source may take to deliver its first frame.
constexpr std::chrono::milliseconds kFirstFrameTimeout{5000};
// How often a live source that could not be opened, or dropped, is tried
// again.
constexpr std::chrono::milliseconds kRetryInterval{2000};
// A failure that trying again soon would only repeat (a refused login, a
// camera redirecting in a loop) is tried again after kRetryInterval, then
// after twice as long each time, up to this.
constexpr std::chrono::milliseconds kLongestRetryInterval{5 * 60 * 1000};
// A live source that delivers no new frame for this long is taken as lost.
constexpr std::chrono::seconds kDefaultStallLimit{10};

// Told of a source's outages, on the thread that calls LiveSource, once each
// and again when a retry fails for another reason: never once per retry.
class OutageListener {
  public:
    // `source` names it without user and password (SourceName::forMessages);
    // `reason` says in plain words why it cannot be watched.
    virtual void sourceLost(const std::string& source, const std::string& reason) = 0;
    // As sourceLost, for a failure that trying again soon would only repeat:
    // the retries back off, from kRetryInterval to kLongestRetryInterval.
    virtual void sourceLostForLonger(const std::string& source, const std::string& reason) {
        sourceLost(source, reason);
    }
    // Frames come again after sourceLost.
    virtual void sourceBack(const std::string& source) = 0;

  protected:
    ~OutageListener() = default;
};

enum class LiveState {
    // Not opened yet.
    kClosed,
    // Delivering frames, or opened and waiting for the next.
    kRunning,
    // Could not be opened or dropped; a live source is tried again every
    // kRetryInterval while frames are asked for.
    kAway,
    // A recording that played to its end, or broke off: no frame follows.
    kEnded,
};

class LiveSource {
  public:
    // `listener` may be null; it must outlive the source. A live source that
    // delivers no new frame for `stallLimit` is lost and tried again.
    explicit LiveSource(const SourceName& name, OutageListener* listener = nullptr,
                        std::chrono::seconds stallLimit = kDefaultStallLimit);
    LiveSource(const LiveSource&) = delete;
    LiveSource& operator=(const LiveSource&) = delete;
    ~LiveSource();

    // (Re)opens the source and waits at most kFirstFrameTimeout for its first
    // frame, which takeNewFrame then hands out; true once it came.
    bool open();
    // Waits at most `wait` for a frame newer than the last one taken and
    // returns it; nullptr when none came. A source that failed or stalled is
    // noticed here, and a live one tried again when kRetryInterval (or its
    // backed-off wait) has passed since it failed; a retry never waits for
    // its first frame, and one that brings none within the stall limit has
    // failed too.
    FramePtr takeNewFrame(std::chrono::milliseconds wait);

    LiveState state() const;
    // Why the source is away or ended early; empty while it runs and after a
    // recording's regular end.
    const std::string& failure() const;
    const SourceName& name() const;

  private:
    struct Connection;
    std::unique_ptr<Connection> connection_;
};

}  // namespace frame_source
