#pragma once

// Inside the frame source library only: a frame's size in square pixels,
// and where it lies in the shown picture.

namespace frame_source {

struct Placement {
    int x;
    int y;
    int width;
    int height;
};

struct PixelSize {
    int width;
    int height;
};

// A frame of `width` x `height` pixels, each `aspectWidth` : `aspectHeight`,
// drawn at its true shape: wide pixels widen it, tall ones make it taller,
// unless that would take a side past the largest frame taken, where the
// other side shrinks instead. Never smaller than one pixel either way.
PixelSize squarePixelSize(int width, int height, int aspectWidth, int aspectHeight);

// A frame of `width` x `height` square pixels, scaled to fill the shown
// picture as far as it can without changing its aspect, centred. Never
// smaller than one pixel either way.
Placement placeInShown(int width, int height);

}  // namespace frame_source
