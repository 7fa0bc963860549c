#pragma once

// One recording decoded by GStreamer on its own streaming threads, each
// frame converted to 32-bit pixels and scaled to 640 x 480 as brelk's camera
// delivers it, into a small queue that the scanning thread takes frames from.

#include <memory>
#include <optional>
#include <string>

#include "analysis/frame_tick.h"

enum class DecodeStep { Frame, End, Failed };

// The GStreamer side, known only to the implementation.
struct DecoderPipeline;

class RecordingDecoder {
  public:
    // Starts decoding at once.
    explicit RecordingDecoder(const std::string& uri);
    RecordingDecoder(const RecordingDecoder&) = delete;
    RecordingDecoder& operator=(const RecordingDecoder&) = delete;
    ~RecordingDecoder();

    // Waits for the next frame, which frame() then holds until the next call.
    // End when the recording was decoded to its end; Failed, with failure(),
    // when it could not be, also after frames that did decode. The wait is
    // bounded: a pipeline that neither delivers nor fails for a long time
    // fails as stalled.
    DecodeStep next();
    const VideoFrame& frame() const;
    // The frame's time in the recording; empty when its buffer has none.
    std::optional<double> frameSeconds() const;
    // The number of frames the recording holds, from its duration and frame
    // rate once the first frame is there; empty when either is unknown.
    std::optional<long> frameCount() const;
    const std::string& failure() const;

  private:
    std::unique_ptr<DecoderPipeline> pipeline_;
};
