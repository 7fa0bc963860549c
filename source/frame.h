#pragma once

// One decoded frame of a source, as every program takes it: the picture
// shown and analysed, and the frame at the source's own size that a snapshot
// saves. The frame stays in the decoder's own format until a snapshot asks
// for its full picture. Free of Qt and GStreamer.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

namespace frame_source {

// The picture the capture window shows and the analysis reads back.
constexpr int kShownWidth = 640;
constexpr int kShownHeight = 480;

// 32-bit pixels in the frame store's byte order (blue, green, red, then a
// fourth byte that is 0xff), top row first, rows `rowBytes` apart.
struct PixelView {
    const std::uint8_t* topRow;
    int width;
    int height;
    std::ptrdiff_t rowBytes;
};

// Its pixels stay valid for as long as the frame is held; a frame may be
// held, and its full picture asked for, on any thread.
class Frame {
  public:
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;
    virtual ~Frame() = default;

    // kShownWidth x kShownHeight: the whole frame scaled to fit, keeping its
    // display aspect ratio, centred, black around it. A frame of exactly
    // that size with square pixels is the same pixels as full().
    const PixelView& shown() const { return shown_; }
    // The frame at the source's own size with square pixels: a frame of
    // non-square pixels is widened (or made taller) to its display aspect.
    // Converted from the decoder's format at the first call, which costs a
    // pass over the whole frame; kept with the frame from then on.
    virtual const PixelView& full() const = 0;
    // The frame's time in the source's stream; empty when it carries none.
    std::optional<double> seconds() const { return seconds_; }
    // 1 for the first frame a connection delivered, counting every frame
    // decoded, taken or not.
    long number() const { return number_; }

  protected:
    Frame(const PixelView& shown, std::optional<double> seconds, long number)
        : shown_(shown), seconds_(seconds), number_(number) {}

  private:
    PixelView shown_;
    std::optional<double> seconds_;
    long number_;
};

using FramePtr = std::shared_ptr<const Frame>;

}  // namespace frame_source
