#pragma once

// Inside the platform layer only: texts drawn as the boxes of their
// characters.
//
// The default font is fixed-pitch with its advances hinted to whole pixels,
// so a text drawn at once has the same pixels as the boxes of its characters
// side by side, each white with its glyph in the text colour. Copying such
// boxes, made once for each character and colour, costs a small part of
// laying the text out and drawing it.

#include <QImage>
#include <QPainter>
#include <QPoint>

#include "platform/api/win_types.h"

namespace platform {

// Copies the boxes of the text's characters into the picture under the
// painter, the upper-left corner of the first at the point, within what the
// painter may draw on. False, and nothing drawn, when a character's glyph
// reaches out of its box or its advance is not the font's: such a text has
// to be drawn at once.
bool copyGlyphCells(QPainter& painter, QImage& picture, const QPoint& corner, const char* text,
                    int length, COLORREF colour);

}  // namespace platform
