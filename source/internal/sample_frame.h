#pragma once

// Inside the frame source library only: a frame made from an appsink's
// sample. It holds the decoder's buffer in the decoder's own format; the
// shown picture is made from it in one pass as the frame arrives, the full
// picture only when it is asked for.

#include <gst/video/video.h>

#include <optional>

#include "source/frame.h"

namespace frame_source {

// Scales and converts frames into the shown picture, keeping one converter
// for as long as the frames keep their format and size, and the shown
// pictures' buffers for use again, so that no frame pays for fresh memory.
// Used by one thread at a time; its buffers may outlive it.
class ShownPictureMaker {
  public:
    // `threads`: how many threads each picture is made on.
    explicit ShownPictureMaker(unsigned threads) : threads_(threads) {}
    ShownPictureMaker(const ShownPictureMaker&) = delete;
    ShownPictureMaker& operator=(const ShownPictureMaker&) = delete;
    ~ShownPictureMaker();

    // The converter from frames of `from` to the shown picture.
    GstVideoConverter* converterFor(const GstVideoInfo& from);
    // A buffer for one shown picture; nullptr when none can be had.
    GstBuffer* shownBuffer();

  private:
    unsigned threads_;
    GstBufferPool* pool_ = nullptr;
    GstVideoConverter* converter_ = nullptr;
    GstVideoInfo from_{};
};

// nullptr when the sample holds no readable video frame. `framesPerSecond`
// is set from the sample's caps, 0 when they give no rate.
FramePtr makeSampleFrame(GstSample* sample, ShownPictureMaker& maker, std::optional<double> seconds,
                         long number, double* framesPerSecond);

}  // namespace frame_source
