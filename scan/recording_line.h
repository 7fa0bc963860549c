#pragma once

// The recordings of one run in their order, each opened, and its decoding
// started, while the one before is still analysed, once that one leaves
// decoders free.

#include <memory>
#include <string>
#include <vector>

#include "scan/recording_source.h"
#include "scan/segmented_frames.h"

struct OpenedRecording {
    // As messages and the table name it: without a camera's password.
    std::string name;
    RecordingSource source;
    // Empty when the source says what is wrong with it.
    std::unique_ptr<SegmentedFrames> frames;
};

class RecordingLine {
  public:
    RecordingLine(const std::vector<std::string>& arguments, const SegmentPlan& plan);

    bool empty() const;
    // The next recording, opened now unless it was before.
    std::unique_ptr<OpenedRecording> take();
    // While `current` is analysed: the next recording opens once every
    // segment of `current` has its decoder, and takes the decoders that
    // `current` no longer uses.
    void lookAhead(const SegmentedFrames& current);

  private:
    std::unique_ptr<OpenedRecording> open(const std::string& argument) const;

    std::vector<std::string> arguments_;
    std::size_t next_ = 0;
    SegmentPlan plan_;
    std::unique_ptr<OpenedRecording> ahead_;
};
