#include "scan/segmented_frames.h"

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <thread>

namespace {

using frame_source::FramePtr;
using frame_source::FrameSequence;
using frame_source::ReadingPlan;
using frame_source::SequenceStep;

// A segment's decoder holds up to this many frames ahead of the analysis,
// so that it seldom waits for it; a segment is three quarters as long, for
// room when its key frame lies before its nominal start. Fewer than the
// fewest spend more on starting decoders than they gain.
constexpr std::size_t kFewestQueuedFrames = 32;
constexpr std::size_t kMostQueuedFrames = 2000;

// A quarter of the machine's memory, from 256 MiB to 1 GiB. Every frame
// held is fresh memory until the decoders' pools have been round once, and
// the first touch of each page costs the kernel more than the decoder
// spends on it: a smaller budget, used again sooner, scans faster.
std::size_t frameBudget() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageBytes = sysconf(_SC_PAGESIZE);
    const std::size_t memory = pages > 0 && pageBytes > 0 ? static_cast<std::size_t>(pages) *
                                                                static_cast<std::size_t>(pageBytes)
                                                          : 0;
    return std::clamp(memory / 4, std::size_t{256} << 20, std::size_t{1} << 30);
}

int usableCores() {
    cpu_set_t cores;
    if (sched_getaffinity(0, sizeof(cores), &cores) == 0) {
        return std::max(1, CPU_COUNT(&cores));
    }
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

}  // namespace

SegmentPlan segmentPlanFor(int segments) {
    const int cores = usableCores();
    SegmentPlan plan;
    plan.decoders = std::max(segments, 1);
    plan.decoderThreads = plan.decoders > 1 ? std::max(1, cores / plan.decoders) : 0;
    plan.frameBudgetBytes = frameBudget();
    return plan;
}

struct SegmentedFrames::Segment {
    std::unique_ptr<FrameSequence> reader;
    // A successor's first step, taken to learn where it begins and given
    // once it is read from.
    std::optional<SequenceStep> firstStep;
};

SegmentedFrames::SegmentedFrames(const frame_source::SourceName& name, const SegmentPlan& plan)
    : name_(name), plan_(plan) {
    ReadingPlan first;
    first.decoderThreads = plan.decoderThreads;
    segments_.push_back(std::make_unique<Segment>());
    segments_.back()->reader = std::make_unique<FrameSequence>(name_, first);
}

SegmentedFrames::~SegmentedFrames() = default;

SequenceStep SegmentedFrames::next() {
    while (true) {
        Segment& current = *segments_.front();
        SequenceStep step;
        if (current.firstStep) {
            step = *current.firstStep;
            current.firstStep.reset();
        } else {
            step = current.reader->next();
        }
        if (!frameCount_) {
            frameCount_ = current.reader->frameCount();
        }
        if (step != SequenceStep::kFrame) {
            failure_ = current.reader->failure();
            return step;
        }
        if (!laidOut_) {
            layOut();
            openSegments(window_);
        }
        stopEachAtItsSuccessor();
        if (!end_) {
            lookAtSuccessor();
        }
        const FramePtr& frame = current.reader->frame();
        const std::optional<double> seconds = frame->seconds();
        if (end_ && (!seconds || *seconds > *end_)) {
            readInOneRun();
            continue;
        }
        if (end_ && *seconds == *end_) {
            spare_ = std::move(segments_.front()->reader);
            segments_.pop_front();
            end_.reset();
            ++segmentsRead_;
            openSegments(window_);
            continue;
        }
        if (framesToPass_ > 0) {
            --framesToPass_;
            continue;
        }
        frame_ = frame;
        ++frameNumber_;
        return SequenceStep::kFrame;
    }
}

bool SegmentedFrames::allStarted() const {
    return laidOut_ && starts_.empty();
}

void SegmentedFrames::startAhead(int decoders) {
    if (!laidOut_ && segments_.front()->reader->firstSeconds()) {
        layOut();
    }
    if (laidOut_) {
        openSegments(std::min(window_, static_cast<std::size_t>(std::max(decoders, 1))));
    }
}

// From what the first segment's decoder learnt: a recording that is long
// enough, can be read from a key frame on and gives its frames' times is
// cut into segments that fit the frame budget together.
void SegmentedFrames::layOut() {
    laidOut_ = true;
    FrameSequence& first = *segments_.front()->reader;
    const std::optional<double> duration = first.durationSeconds();
    const double framesPerSecond = first.framesPerSecond();
    const std::size_t frameBytes = first.frameBytes();
    if (plan_.decoders <= 1 || !duration || framesPerSecond <= 0 || frameBytes == 0 ||
        !first.firstSeconds() || !first.seekable()) {
        return;
    }
    frameBytes_ = frameBytes;
    queuedFrames_ =
        std::clamp(plan_.frameBudgetBytes / (static_cast<std::size_t>(plan_.decoders) * frameBytes),
                   kFewestQueuedFrames, kMostQueuedFrames);
    fitWindowToBudget();
    if (window_ <= 1) {
        return;
    }
    const double length = static_cast<double>(queuedFrames_ * 3 / 4) / framesPerSecond;
    for (double start = *first.firstSeconds() + length; start + length / 4 < *duration;
         start += length) {
        starts_.push_back(start);
    }
}

// As many decoders at once as the plan gives, as far as their frames fit
// the budget together.
void SegmentedFrames::fitWindowToBudget() {
    const std::size_t fitting = plan_.frameBudgetBytes / (queuedFrames_ * frameBytes_);
    window_ = std::clamp<std::size_t>(fitting, 1, static_cast<std::size_t>(plan_.decoders));
}

void SegmentedFrames::openSegments(std::size_t decoders) {
    while (segments_.size() < decoders && !starts_.empty()) {
        ReadingPlan plan;
        plan.fromKeyFrameBefore = starts_.front();
        plan.decoderThreads = plan_.decoderThreads;
        plan.queuedFrames = queuedFrames_;
        starts_.pop_front();
        segments_.push_back(std::make_unique<Segment>());
        if (spare_) {
            spare_->restartAt(*plan.fromKeyFrameBefore);
            segments_.back()->reader = std::move(spare_);
        } else {
            segments_.back()->reader = std::make_unique<FrameSequence>(name_, plan);
        }
    }
    spare_.reset();
}

// The current segment ends where the next one that begins after it
// begins; a successor that failed, or begins no later than the current
// one, is dropped.
void SegmentedFrames::lookAtSuccessor() {
    const std::optional<double> start = segments_.front()->reader->firstSeconds();
    while (segments_.size() > 1) {
        Segment& successor = *segments_[1];
        if (!successor.firstStep) {
            successor.firstStep = successor.reader->next();
        }
        const std::optional<double> begins = *successor.firstStep == SequenceStep::kFrame
                                                 ? successor.reader->frame()->seconds()
                                                 : std::nullopt;
        if (begins && start && *begins > *start) {
            end_ = *begins;
            segments_.front()->reader->stopAfter(*begins);
            return;
        }
        segments_.erase(segments_.begin() + 1);
        openSegments(window_);
    }
}

// Each segment not read from yet stops decoding where its successor
// begins, as soon as that is known, so that no decoder runs past its part.
// A successor that begins at the same key frame as the segment before it
// is dropped at once: the key frames lie further apart than the segments,
// so the segments still to open are made twice as long.
void SegmentedFrames::stopEachAtItsSuccessor() {
    std::size_t at = 0;
    while (at + 1 < segments_.size()) {
        const std::optional<double> start = segments_[at]->reader->firstSeconds();
        const std::optional<double> next = segments_[at + 1]->reader->firstSeconds();
        if (!start || !next) {
            ++at;
            continue;
        }
        if (*next <= *start) {
            segments_.erase(segments_.begin() + static_cast<std::ptrdiff_t>(at) + 1);
            lengthenSegments();
            openSegments(window_);
            continue;
        }
        if (at > 0) {
            segments_[at]->reader->stopAfter(*next);
        }
        ++at;
    }
}

void SegmentedFrames::lengthenSegments() {
    queuedFrames_ = std::min(queuedFrames_ * 2, kMostQueuedFrames);
    fitWindowToBudget();
    std::deque<double> fewer;
    for (std::size_t at = 1; at < starts_.size(); at += 2) {
        fewer.push_back(starts_[at]);
    }
    starts_ = std::move(fewer);
}

// Segments that do not meet frame for frame: the recording is read again
// from its start in one run, passing over the frames already given.
void SegmentedFrames::readInOneRun() {
    framesToPass_ = frameNumber_;
    segmentsRead_ = 1;
    segments_.clear();
    starts_.clear();
    end_.reset();
    segments_.push_back(std::make_unique<Segment>());
    segments_.back()->reader = std::make_unique<FrameSequence>(name_);
}
