/*
 * Implements FrameSequence by wrapping a FramePipeline in a private Pipeline struct. That struct
 * holds the last frame taken, the duration and frame count learned at the first frame, where the
 * last frame ends, and the failure text. next() polls the pipeline until a frame arrives, the
 * pipeline reports an end or a failure, or the stall limit passes. At the end of the stream,
 * finish() compares where the last frame ends with the container's duration to tell a complete
 * recording from one cut short. The remaining accessors pass straight through to the pipeline.
 */
#include "source/frame_sequence.h"

#include <chrono>
#include <cmath>

#include "source/internal/failure_reason.h"
#include "source/internal/frame_pipeline.h"

namespace frame_source {
namespace {

constexpr std::chrono::milliseconds kPollInterval{100};
// Longer than any single frame takes to decode, even a large one on a slow
// machine.
constexpr std::chrono::seconds kStallLimit{30};
// Containers round their duration; a video that stops within this of it
// was complete.
constexpr double kEndTolerance = 0.5;

}  // namespace

struct FrameSequence::Pipeline {
    SourceName name;
    FramePipeline pipeline;
    FramePtr frame;
    std::optional<double> duration;
    std::optional<long> frameCount;
    // Where the last frame ends in the recording.
    double endSeconds = 0;
    std::string failure;

    Pipeline(const SourceName& sourceName, const ReadingPlan& plan)
        : name(sourceName), pipeline(sourceName, Delivery::kEveryFrame, plan) {}

    void learnTheSource() {
        duration = pipeline.durationSeconds();
        const double framesPerSecond = pipeline.framesPerSecond();
        if (duration && framesPerSecond > 0) {
            // Only when both are known and the rate is positive; otherwise frameCount stays empty.
            // E.g. 10.0 s at 29.97 fps gives 299.7, rounded to 300.
            frameCount = std::lround(*duration * framesPerSecond);
        }
    }

    void noteEnd() {
        if (const std::optional<double> seconds = frame->seconds()) {
            const double framesPerSecond = pipeline.framesPerSecond();
            // The end is the frame's start plus one frame's length: a frame at 9.96 s at 25 fps
            // ends at 10.0 s. A frame with no time leaves the previous end in place.
            endSeconds = *seconds + (framesPerSecond > 0 ? 1 / framesPerSecond : 0);
        }
    }

    // At the end of the stream: a recording whose video stops well before
    // the duration its container gives was cut short.
    SequenceStep finish() {
        // No frame was taken at all, which is also the case after restartAt until a new frame
        // arrives.
        if (!frame) {
            failure = reasonForSilentEnd(name);
            return SequenceStep::kFailed;
        }
        // The duration may still have been unknown at the first frame, so it is asked again here.
        if (!duration) {
            duration = pipeline.durationSeconds();
        }
        // E.g. last frame ends at 10.0 with a duration of 12.0: 10.5 < 12.0 is cut short, while a
        // duration of 10.4 ends normally.
        if (duration && endSeconds + kEndTolerance < *duration) {
            failure = truncatedReason(endSeconds, *duration);
            return SequenceStep::kFailed;
        }
        return SequenceStep::kEnd;
    }
};

FrameSequence::FrameSequence(const SourceName& name, const ReadingPlan& plan)
    : pipeline_(std::make_unique<Pipeline>(name, plan)) {}

FrameSequence::~FrameSequence() = default;

SequenceStep FrameSequence::next() {
    Pipeline& state = *pipeline_;
    // The deadline is set once per call, so the limit bounds the whole wait for one step, not each
    // poll.
    const auto giveUp = std::chrono::steady_clock::now() + kStallLimit;
    while (std::chrono::steady_clock::now() < giveUp) {
        if (FramePtr frame = state.pipeline.take(kPollInterval)) {
            // Decided before the frame is replaced, so learnTheSource runs only for the first
            // frame after construction or restartAt.
            const bool first = !state.frame;
            state.frame = std::move(frame);
            if (first) {
                state.learnTheSource();
            }
            state.noteEnd();
            return SequenceStep::kFrame;
        }
        // Checked before the status, so a read ended by stopAfter returns kEnd without going
        // through finish(), whose duration check would report it as cut short.
        if (state.pipeline.stoppedAtEnd()) {
            return SequenceStep::kEnd;
        }
        switch (state.pipeline.status()) {
            case PipelineStatus::kPlaying:
                // Still playing with nothing delivered: poll again until the deadline.
                break;
            case PipelineStatus::kEnded:
                return state.finish();
            case PipelineStatus::kFailed:
                state.failure = state.pipeline.failure();
                return SequenceStep::kFailed;
        }
    }
    state.failure = kStalled;
    return SequenceStep::kFailed;
}

const FramePtr& FrameSequence::frame() const {
    return pipeline_->frame;
}

std::optional<long> FrameSequence::frameCount() const {
    return pipeline_->frameCount;
}

const std::string& FrameSequence::failure() const {
    return pipeline_->failure;
}

std::optional<double> FrameSequence::durationSeconds() {
    return pipeline_->pipeline.durationSeconds();
}

double FrameSequence::framesPerSecond() const {
    return pipeline_->pipeline.framesPerSecond();
}

bool FrameSequence::seekable() {
    return pipeline_->pipeline.seekable();
}

std::optional<double> FrameSequence::firstSeconds() const {
    return pipeline_->pipeline.firstSeconds();
}

std::size_t FrameSequence::frameBytes() const {
    return pipeline_->pipeline.frameBytes();
}

void FrameSequence::stopAfter(double seconds) {
    pipeline_->pipeline.stopAfter(seconds);
}

void FrameSequence::restartAt(double seconds) {
    Pipeline& state = *pipeline_;
    // Clearing the frame makes the next frame count as first again and lets finish() see a silent
    // end; endSeconds is reset so the old position cannot hide a cut-short restart.
    state.frame.reset();
    state.endSeconds = 0;
    state.pipeline.restartAt(seconds);
}

}  // namespace frame_source
