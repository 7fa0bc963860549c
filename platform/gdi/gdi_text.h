#pragma once

// Inside the platform layer only: the window system's default font, the
// texts laid out in it and how a text is drawn.

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPoint>
#include <QSize>
#include <QStaticText>
#include <QString>

#include "platform/api/win_types.h"

namespace platform {

struct DefaultFont {
    QFont font;
    QFontMetrics metrics;
    // The box of one character, as wide as the font's advance.
    QSize characterBox;
};

// Made at the first use, so only while the window system is running.
const DefaultFont& defaultFont();

// A text laid out once, with the width of its box. Laying a text out costs
// far more than drawing it, and every paint draws the same zone numbers and
// mostly the same values again.
struct LaidOutText {
    QStaticText text;
    int width;
};

QColor colourOf(COLORREF colour);

LaidOutText layOut(const QString& string, const DefaultFont& font);

// The text in the colour on its opaque white box, whose upper-left corner
// is at the point.
void drawOnItsBox(QPainter& painter, const QPoint& corner, const LaidOutText& text,
                  const DefaultFont& font, const QColor& colour);

}  // namespace platform
