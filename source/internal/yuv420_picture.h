#pragma once

// Inside the frame source library only: the shown picture of an 8-bit
// 4:2:0 frame (I420's three planes, or NV12's luma and interleaved chroma),
// made in one pass of plain loops: luma and chroma are scaled to the placed
// rectangle first, bilinear over two taps, and only the placed pixels are
// then converted to blue, green, red and 0xff; a frame the size of its
// place is converted as it is. Free of GStreamer.

#include <cstddef>
#include <cstdint>

#include "source/internal/shown_placement.h"

namespace frame_source {

struct Yuv420Frame {
    int width;
    int height;
    const std::uint8_t* luma;
    std::ptrdiff_t lumaRowBytes;
    // The first blue-difference and red-difference samples of the top
    // chroma row; `chromaStep` bytes from one sample to the next of the same
    // kind: 1 for separate planes, 2 for interleaved ones.
    const std::uint8_t* blue;
    const std::uint8_t* red;
    std::ptrdiff_t chromaRowBytes;
    int chromaStep;
};

// How luma and colour differences make red, green and blue: the matrix's
// red and blue weights, and whether the samples use the whole 0 to 255
// range or the 16 to 235 (240 for colour) of video.
struct YuvMatrix {
    double kr;
    double kb;
    bool fullRange;
};

// BGRA pixels, `width` x `height`, rows `rowBytes` apart.
struct BgraPicture {
    std::uint8_t* topRow;
    int width;
    int height;
    std::ptrdiff_t rowBytes;
};

// Draws `frame` scaled into `place` of `picture`, opaque black around it.
// Each chroma sample stands for the two by two luma samples it covers, as
// a converter without chroma filtering takes it.
void drawYuv420(const Yuv420Frame& frame, const YuvMatrix& matrix, const Placement& place,
                const BgraPicture& picture);

}  // namespace frame_source
