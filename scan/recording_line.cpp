#include "scan/recording_line.h"

#include "source/source_name.h"

RecordingLine::RecordingLine(const std::vector<std::string>& arguments, const SegmentPlan& plan)
    : arguments_(arguments), plan_(plan) {}

bool RecordingLine::empty() const {
    return next_ >= arguments_.size() && !ahead_;
}

std::unique_ptr<OpenedRecording> RecordingLine::take() {
    if (ahead_) {
        return std::move(ahead_);
    }
    return empty() ? nullptr : open(arguments_[next_++]);
}

void RecordingLine::lookAhead(const SegmentedFrames& current) {
    if (!current.allStarted()) {
        return;
    }
    if (!ahead_ && next_ < arguments_.size()) {
        ahead_ = open(arguments_[next_++]);
    }
    if (ahead_ && ahead_->frames) {
        ahead_->frames->startAhead(plan_.decoders - current.decodersOpen());
    }
}

// A camera is read in one run, its decoder on as many threads as suit it:
// a stream cannot be read from a key frame on.
std::unique_ptr<OpenedRecording> RecordingLine::open(const std::string& argument) const {
    auto recording = std::make_unique<OpenedRecording>();
    recording->name = frame_source::withoutCredentials(argument);
    recording->source = locateRecording(argument);
    if (recording->source.problem.empty()) {
        recording->frames = std::make_unique<SegmentedFrames>(
            recording->source.name, recording->source.path.empty() ? SegmentPlan{} : plan_);
    }
    return recording;
}
