#pragma once

// The analysis window's texts, drawn as the boxes of their characters.
//
// The font is fixed-pitch with its advances hinted to whole pixels, so a
// text drawn at once has the same pixels as the boxes of its characters side
// by side, each white with its glyph in the text colour. Copying such boxes,
// made once for each character and colour, costs a small part of laying the
// text out and drawing it at every paint.

#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRgb>
#include <QSize>
#include <unordered_map>

class TextCells {
  public:
    TextCells();

    // Copies the boxes of the text's characters into `picture`, a 32-bit
    // picture, the upper-left corner of the first at `corner`, cut at the
    // picture's edges: black or coloured text on an opaque white box that
    // replaces what stood there.
    void draw(QImage& picture, QPoint corner, const char* text, int length, QRgb colour);

    QSize cellSize() const { return cell_; }

  private:
    const QImage& cellOf(unsigned char character, QRgb colour);

    QFont font_;
    QSize cell_;
    std::unordered_map<std::uint64_t, QImage> cells_;
};
