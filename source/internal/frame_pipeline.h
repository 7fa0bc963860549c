#pragma once

// Inside the frame source library only: the one pipeline every source is
// read through. The source's element, then decodebin, and an appsink that
// takes the frames in the decoder's own format, whose streaming thread makes
// each frame's shown picture.

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "source/frame.h"
#include "source/reading_plan.h"
#include "source/source_name.h"

namespace frame_source {

enum class Delivery {
    // Paced by the clock; a frame not taken before the next one is dropped.
    kNewest,
    // As fast as decoding goes, every frame, through a small bounded queue
    // that holds the decoder back when it is full.
    kEveryFrame,
};

// How long letting go of a pipeline may take before it is left to end by
// itself.
constexpr std::chrono::milliseconds kLongestTeardown{2000};

enum class PipelineStatus { kPlaying, kEnded, kFailed };

class FramePipeline {
  public:
    // Starts playing at once; a source that cannot be opened leaves the
    // pipeline failed, with its reason. The plan counts for kEveryFrame.
    FramePipeline(const SourceName& name, Delivery delivery, const ReadingPlan& plan = {});
    FramePipeline(const FramePipeline&) = delete;
    FramePipeline& operator=(const FramePipeline&) = delete;
    ~FramePipeline();

    // Waits at most `wait` for a frame not taken yet; nullptr when none came.
    FramePtr take(std::chrono::milliseconds wait);
    // Reads what the pipeline reported since the last look.
    PipelineStatus status();
    // Why it failed, in plain words; empty otherwise.
    const std::string& failure() const;
    // Whether trying again soon would only bring the same failure (a
    // refused login, a loop of redirects).
    bool failureLasts() const;

    // Known once the first frame is there.
    std::optional<double> durationSeconds();
    double framesPerSecond() const;
    bool seekable();
    // The time of the first frame decoded, without waiting for it.
    std::optional<double> firstSeconds() const;
    // The bytes the last frame decoded holds; 0 before the first.
    std::size_t frameBytes() const;

    // Decoding stops after the first frame at or past `seconds`, which is
    // still delivered; stoppedAtEnd() once it is taken.
    void stopAfter(double seconds);
    bool stoppedAtEnd() const;
    // Decoding goes on from the key frame at or before `seconds`, frames
    // not taken dropped; false when the source cannot seek.
    bool restartAt(double seconds);

    struct State;

  private:
    std::shared_ptr<State> state_;
};

}  // namespace frame_source
