#pragma once

// Inside the platform layer only: the window system's default font and the
// texts laid out in it.

#include <QFont>
#include <QFontMetrics>
#include <QStaticText>

namespace platform {

struct DefaultFont {
    QFont font;
    QFontMetrics metrics;
};

// A text laid out once, with the width of its box. Laying a text out costs
// far more than drawing it, and every paint draws the same zone numbers and
// mostly the same values again.
struct LaidOutText {
    QStaticText text;
    int width;
};

}  // namespace platform
