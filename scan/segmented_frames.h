#pragma once

// The frames of one recording, in order, exactly as one decoder gives them
// from the start, while several decoders each read a segment of it at the
// same time. Each segment begins at a key frame and ends where the next
// one begins; a recording that cannot be read from a key frame on, or
// whose segments do not meet frame for frame, is read in one run.

#include <cstddef>
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "source/frame_sequence.h"

struct SegmentPlan {
    // Segments decoded at the same time; 1 reads the recording in one run.
    int decoders = 1;
    // Threads each decoder may use; 0 as many as suit the machine.
    int decoderThreads = 0;
    // What the frames decoded ahead of the analysis may hold together.
    std::size_t frameBudgetBytes = std::size_t{1} << 30;
};

// `segments` decoders for recordings read on this machine, the cores the
// process may run on shared out among them as their threads, their
// frames held in a quarter of its memory, from 256 MiB to 1 GiB.
SegmentPlan segmentPlanFor(int segments);

class SegmentedFrames {
  public:
    // Starts decoding the first segment at once.
    SegmentedFrames(const frame_source::SourceName& name, const SegmentPlan& plan);
    SegmentedFrames(const SegmentedFrames&) = delete;
    SegmentedFrames& operator=(const SegmentedFrames&) = delete;
    ~SegmentedFrames();

    // As FrameSequence::next(), for the whole recording.
    frame_source::SequenceStep next();
    const frame_source::FramePtr& frame() const { return frame_; }
    // The frame's number in the recording, from 1.
    long frameNumber() const { return frameNumber_; }
    std::optional<long> frameCount() const { return frameCount_; }
    const std::string& failure() const { return failure_; }

    // Every segment has its decoder: from here on decoders come free.
    bool allStarted() const;
    int decodersOpen() const { return static_cast<int>(segments_.size()); }
    // The segments the frames so far came from, one after the other.
    int segmentsRead() const { return segmentsRead_; }
    // Lays the segments out once the first frame is decoded, without
    // waiting for it, and starts up to `decoders` of them; for a recording
    // read ahead of the one being analysed.
    void startAhead(int decoders);

  private:
    struct Segment;

    void layOut();
    void openSegments(std::size_t decoders);
    void lookAtSuccessor();
    void stopEachAtItsSuccessor();
    void lengthenSegments();
    void fitWindowToBudget();
    void readInOneRun();

    frame_source::SourceName name_;
    SegmentPlan plan_;
    bool laidOut_ = false;
    // Where the segments not yet opened start, nominally: each opens at the
    // key frame before.
    std::deque<double> starts_;
    std::size_t queuedFrames_ = 4;
    std::size_t frameBytes_ = 0;
    // Segments decoded at once.
    std::size_t window_ = 1;
    // The first is the one read from.
    std::deque<std::unique_ptr<Segment>> segments_;
    // The decoder of the segment read last, for the next one to open.
    std::unique_ptr<frame_source::FrameSequence> spare_;
    // The time of the successor's first frame, where the current one ends.
    std::optional<double> end_;
    // Frames a one-run reader taken up after a mismatch passes over.
    long framesToPass_ = 0;
    int segmentsRead_ = 1;

    frame_source::FramePtr frame_;
    long frameNumber_ = 0;
    std::optional<long> frameCount_;
    std::string failure_;
};
