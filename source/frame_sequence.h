#pragma once

// A source read frame by frame: every frame, in order, as fast as decoding
// goes, with its time, for scanning a recording. Decoding, conversion and
// scaling run on GStreamer's threads into a small bounded queue that the
// caller's thread takes frames from. Used from one thread. Free of Qt and
// GStreamer.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "source/frame.h"
#include "source/reading_plan.h"
#include "source/source_name.h"

namespace frame_source {

enum class SequenceStep { kFrame, kEnd, kFailed };

class FrameSequence {
  public:
    // Starts decoding at once.
    explicit FrameSequence(const SourceName& name, const ReadingPlan& plan = {});
    FrameSequence(const FrameSequence&) = delete;
    FrameSequence& operator=(const FrameSequence&) = delete;
    ~FrameSequence();

    // Waits for the next frame, which frame() then holds. kEnd when the
    // source was read to its end; kFailed, with failure(), when it could not
    // be, also after frames that did decode (a recording cut short among
    // them). The wait is bounded: a source that neither delivers nor fails
    // for a long time fails as stalled.
    SequenceStep next();
    // The frame of the last kFrame; frame()->number() counts from 1.
    const FramePtr& frame() const;
    // The number of frames the source holds, from its duration and frame
    // rate once the first frame is there; empty when either is unknown.
    std::optional<long> frameCount() const;
    // In plain words, without naming the source.
    const std::string& failure() const;

    // For reading one recording in parts at once; none of these waits.
    // Empty until known, as the duration is before the first frame.
    std::optional<double> durationSeconds();
    double framesPerSecond() const;
    bool seekable();
    // The time of the first frame decoded, taken or not.
    std::optional<double> firstSeconds() const;
    // What the newest frame decoded holds in memory.
    std::size_t frameBytes() const;
    // Decoding ends after the first frame at or past `seconds`, which is
    // still delivered; next() gives kEnd after it.
    void stopAfter(double seconds);
    // Reads on from the key frame at or before `seconds`, as a sequence
    // made with that start would, reusing this one's decoder and memory.
    void restartAt(double seconds);

  private:
    struct Pipeline;
    std::unique_ptr<Pipeline> pipeline_;
};

}  // namespace frame_source
