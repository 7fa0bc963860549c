/*
 * Draws short texts into a 32-bit picture by copying rendered character boxes. Each box is drawn
 * once per character and colour with QPainter, white with the glyph in the colour, and kept in
 * cells_; draw then copies its rows with memcpy, cut at the picture's edges. The picture must have
 * the cells' four bytes per pixel for the copies to line up.
 */
#include "ui/text_cells.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cstring>

namespace {

// DejaVu Sans Mono at this size has 8-pixel characters on 15-pixel lines once
// its advances are hinted to whole pixels: three-digit numbers 24 pixels
// apart never touch. Drawn without smoothing, like a classic system font.
constexpr int kFontPixels = 13;
// Four bytes per pixel both for Format_RGB32 cells and for the picture draw writes into.
constexpr int kBytesPerPixel = 4;

QFont textFont() {
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setPixelSize(kFontPixels);
    font.setStyleStrategy(QFont::NoAntialias);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

}  // namespace

TextCells::TextCells() : font_(textFont()) {
    const QFontMetrics metrics(font_);
    // The advance of '0' is every character's width in a fixed-pitch font; the height is the
    // font's line height.
    cell_ = QSize(metrics.horizontalAdvance(QLatin1Char('0')), metrics.height());
}

const QImage& TextCells::cellOf(unsigned char character, QRgb colour) {
    // The colour takes the bits above the low 8 and the character those 8, so each pair of colour
    // and character has its own key.
    const std::uint64_t key = std::uint64_t{colour} << 8 | character;
    const auto found = cells_.find(key);
    if (found != cells_.end()) {
        return found->second;
    }
    QImage cell(cell_, QImage::Format_RGB32);
    cell.fill(Qt::white);
    QPainter painter(&cell);
    painter.setFont(font_);
    painter.setPen(QColor(colour));
    painter.drawText(QRect(QPoint(0, 0), cell_), Qt::AlignLeft | Qt::AlignTop,
                     QString(QLatin1Char(static_cast<char>(character))));
    painter.end();
    // References into an unordered_map stay valid when it rehashes, so the box returned stays
    // usable while draw adds further ones.
    return cells_.emplace(key, cell).first->second;
}

void TextCells::draw(QImage& picture, QPoint corner, const char* text, int length, QRgb colour) {
    const int top = std::max(0, corner.y());
    // The rows to copy are cut once for the whole text, since every box shares the same top.
    const int bottom = std::min(picture.height(), corner.y() + cell_.height());
    uchar* bits = picture.bits();
    const qsizetype rowBytes = picture.bytesPerLine();
    for (int i = 0; i < length; ++i) {
        const QImage& cell = cellOf(static_cast<unsigned char>(text[i]), colour);
        const uchar* cellBits = cell.constBits();
        const int left = corner.x() + i * cell_.width();
        // With corner x -10 and 8-pixel boxes, the first box spans -10 to -2 and is skipped; the
        // second starts at -2 and copies 6 pixels from its column 2.
        const int from = std::max(0, left);
        const int to = std::min(picture.width(), left + cell_.width());
        if (from >= to) {
            continue;
        }
        for (int row = top; row < bottom; ++row) {
            // row - corner.y() is the box's own row, which is above 0 when the text starts above
            // the picture and top was cut to 0.
            std::memcpy(bits + row * rowBytes + from * kBytesPerPixel,
                        cellBits + (row - corner.y()) * cell.bytesPerLine() +
                            (from - left) * kBytesPerPixel,
                        static_cast<std::size_t>(to - from) * kBytesPerPixel);
        }
    }
}
