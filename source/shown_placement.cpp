#include "source/internal/shown_placement.h"

#include <algorithm>
#include <cstdint>

#include "source/frame.h"
#include "source/internal/frame_size_limit.h"

namespace frame_source {
namespace {

// `a` * `b` / `c`, rounded to the nearest whole number, in 64 bits.
std::int64_t scaled(int a, int b, int c) {
    return (static_cast<std::int64_t>(a) * b + c / 2) / c;
}

// A side made smaller by `b` / `c`, keeping at least one pixel.
int shrunk(int side, int b, int c) {
    return static_cast<int>(std::max<std::int64_t>(1, scaled(side, b, c)));
}

}  // namespace

PixelSize squarePixelSize(int width, int height, int aspectWidth, int aspectHeight) {
    if (aspectWidth <= 0 || aspectHeight <= 0 || aspectWidth == aspectHeight) {
        return {width, height};
    }
    if (aspectWidth > aspectHeight) {
        const std::int64_t widened = scaled(width, aspectWidth, aspectHeight);
        return widened <= kLargestFrameSide
                   ? PixelSize{static_cast<int>(widened), height}
                   : PixelSize{width, shrunk(height, aspectHeight, aspectWidth)};
    }
    const std::int64_t taller = scaled(height, aspectHeight, aspectWidth);
    return taller <= kLargestFrameSide
               ? PixelSize{width, static_cast<int>(taller)}
               : PixelSize{shrunk(width, aspectWidth, aspectHeight), height};
}

Placement placeInShown(int width, int height) {
    // Wider than the shown picture: it fills the width.
    if (static_cast<std::int64_t>(width) * kShownHeight >=
        static_cast<std::int64_t>(height) * kShownWidth) {
        const int shownHeight = static_cast<int>(
            std::clamp<std::int64_t>(scaled(kShownWidth, height, width), 1, kShownHeight));
        return {0, (kShownHeight - shownHeight) / 2, kShownWidth, shownHeight};
    }
    const int shownWidth = static_cast<int>(
        std::clamp<std::int64_t>(scaled(kShownHeight, width, height), 1, kShownWidth));
    return {(kShownWidth - shownWidth) / 2, 0, shownWidth, kShownHeight};
}

}  // namespace frame_source
