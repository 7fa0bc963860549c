#pragma once

// Inside the frame source library only: where a frame lies in the shown
// picture.

namespace frame_source {

struct Placement {
    int x;
    int y;
    int width;
    int height;
};

// A frame of `width` x `height` square pixels, scaled to fill the shown
// picture as far as it can without changing its aspect, centred. Never
// smaller than one pixel either way.
Placement placeInShown(int width, int height);

}  // namespace frame_source
