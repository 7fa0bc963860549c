#pragma once

// The pixel size of a dialog unit, as the windows' places and sizes are
// given. Positions and sizes are converted on their own, each rounded to the
// nearest pixel.
//
// A horizontal unit is 1.5 pixels and a vertical one 13/8 pixels. Then a
// 400 x 300 unit client area is 600 x 488 pixels and holds a 600 x 480 camera
// picture, and a 400 x 329 unit one is 600 x 535 pixels, with a control row
// at 296 units = 481 pixels just below such a picture and room for a line of
// text at 510 pixels.

constexpr int floorDivide(int dividend, int divisor) {
    return dividend >= 0 ? dividend / divisor : -((-dividend + divisor - 1) / divisor);
}

constexpr int horizontalPixels(int dialogUnits) {
    return floorDivide(dialogUnits * 3 + 1, 2);
}

constexpr int verticalPixels(int dialogUnits) {
    return floorDivide(dialogUnits * 13 + 4, 8);
}

static_assert(horizontalPixels(400) == 600 && verticalPixels(300) == 488, "main window");
static_assert(verticalPixels(329) == 535 && verticalPixels(296) == 481, "analysis window");
static_assert(horizontalPixels(-420) == -630 && verticalPixels(-18) == -29, "left of the owner");
