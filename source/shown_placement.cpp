#include "source/internal/shown_placement.h"

#include <algorithm>
#include <cstdint>

#include "source/frame.h"

namespace frame_source {
namespace {

// `a` * `b` / `c`, rounded to the nearest whole number, in 64 bits.
int scaled(int a, int b, int c) {
    return static_cast<int>((static_cast<std::int64_t>(a) * b + c / 2) / c);
}

}  // namespace

Placement placeInShown(int width, int height) {
    // Wider than the shown picture: it fills the width.
    if (static_cast<std::int64_t>(width) * kShownHeight >=
        static_cast<std::int64_t>(height) * kShownWidth) {
        const int shownHeight = std::clamp(scaled(kShownWidth, height, width), 1, kShownHeight);
        return {0, (kShownHeight - shownHeight) / 2, kShownWidth, shownHeight};
    }
    const int shownWidth = std::clamp(scaled(kShownHeight, width, height), 1, kShownWidth);
    return {(kShownWidth - shownWidth) / 2, 0, shownWidth, kShownHeight};
}

}  // namespace frame_source
