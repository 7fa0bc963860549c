#pragma once

// Inside the frame source library only: a frame made from an appsink's
// sample, holding the sample's buffer mapped for as long as it lives.

#include <optional>

#include "source/frame.h"

typedef struct _GstSample GstSample;
typedef struct _GstVideoConverter GstVideoConverter;
typedef struct _GstBufferPool GstBufferPool;
typedef struct _GstBuffer GstBuffer;

namespace frame_source {

// Scales frames into the shown picture, keeping one converter for as long
// as the frames keep their size, and the shown pictures' buffers for use
// again, so that no frame pays for fresh memory. Used by one thread at a
// time; its buffers may outlive it.
class ShownPictureMaker {
  public:
    ShownPictureMaker() = default;
    ShownPictureMaker(const ShownPictureMaker&) = delete;
    ShownPictureMaker& operator=(const ShownPictureMaker&) = delete;
    ~ShownPictureMaker();

    // The converter from frames of `width` x `height` to the shown picture.
    GstVideoConverter* converterFor(int width, int height);
    // A buffer for one shown picture; nullptr when none can be had.
    GstBuffer* shownBuffer();

  private:
    GstBufferPool* pool_ = nullptr;
    GstVideoConverter* converter_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};

// nullptr when the sample holds no readable video frame. `framesPerSecond`
// is set from the sample's caps, 0 when they give no rate.
FramePtr makeSampleFrame(GstSample* sample, ShownPictureMaker& maker, std::optional<double> seconds,
                         long number, double* framesPerSecond);

}  // namespace frame_source
