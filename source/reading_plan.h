#pragma once

// How a reader that takes every frame of a recording reads it: from its
// start, or from a key frame, so that several readers can each decode a
// part of one recording at the same time. Free of Qt and GStreamer.

#include <cstddef>
#include <optional>

namespace frame_source {

struct ReadingPlan {
    // Empty: from the first frame. Otherwise decoding starts at the key
    // frame at or before this time in the stream, and that key frame is the
    // first frame delivered.
    std::optional<double> fromKeyFrameBefore;
    // Threads of a decoder that can use several; 0: as many as suit the
    // machine.
    int decoderThreads = 0;
    // Frames decoded ahead of the reader; decoding waits while that many
    // are not taken.
    std::size_t queuedFrames = 4;
};

}  // namespace frame_source
