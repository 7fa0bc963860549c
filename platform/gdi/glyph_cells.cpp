#include "platform/gdi/glyph_cells.h"

#include <QRegion>
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/gdi/context_picture.h"
#include "platform/gdi/gdi_state.h"
#include "platform/gdi/gdi_text.h"

namespace platform {
namespace {

// Two colours are all the program uses; the store is emptied if a program
// runs through many.
constexpr std::size_t kGlyphCellsKept = 4096;

// The character drawn as a text of its own on a transparent canvas with a
// box's margin all round: anything outside the middle box is its glyph
// reaching out. A null picture for such a character.
QImage madeCell(const DefaultFont& font, unsigned char character, COLORREF colour) {
    const QSize cell = font.characterBox;
    const LaidOutText text = layOut(QString(QLatin1Char(static_cast<char>(character))), font);
    if (text.width != cell.width()) {
        return {};
    }
    QImage canvas(cell * 3, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    const QRect box(QPoint(cell.width(), cell.height()), cell);
    {
        QPainter painter(&canvas);
        drawOnItsBox(painter, box.topLeft(), text, font, colourOf(colour));
    }
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            if (!box.contains(x, y) && qAlpha(canvas.pixel(x, y)) != 0) {
                return {};
            }
        }
    }
    return canvas.copy(box).convertToFormat(QImage::Format_RGB32);
}

const QImage& cellOf(const DefaultFont& font, unsigned char character, COLORREF colour) {
    auto& cells = gdiState()->glyphCells;
    const std::uint32_t key = colour << 8 | character;
    const auto found = cells.find(key);
    if (found != cells.end()) {
        return found->second;
    }
    return cells.emplace(key, madeCell(font, character, colour)).first->second;
}

}  // namespace

bool copyGlyphCells(QPainter& painter, QImage& picture, const QPoint& corner, const char* text,
                    int length, COLORREF colour) {
    const DefaultFont& font = defaultFont();
    // Emptied before a text, never while it holds on to its boxes.
    auto& kept = gdiState()->glyphCells;
    if (kept.size() + static_cast<std::size_t>(length) > kGlyphCellsKept) {
        kept.clear();
    }
    std::vector<const QImage*> cells;
    cells.reserve(static_cast<std::size_t>(length));
    for (int i = 0; i < length; ++i) {
        const QImage& cell = cellOf(font, static_cast<unsigned char>(text[i]), colour);
        if (cell.isNull()) {
            return false;
        }
        cells.push_back(&cell);
    }
    const QSize cell = font.characterBox;
    const QRect box(corner, QSize(cell.width() * length, cell.height()));
    for (const QRect& area : drawableArea(painter, picture).intersected(box)) {
        for (int row = area.top(); row <= area.bottom(); ++row) {
            uchar* line = picture.scanLine(row);
            const int cellRow = row - box.top();
            // Each piece runs to the end of its character's box or of the area.
            for (int column = area.left(); column <= area.right();) {
                const int character = (column - box.left()) / cell.width();
                const int inCell = (column - box.left()) % cell.width();
                const int pixels = std::min(cell.width() - inCell, area.right() + 1 - column);
                std::memcpy(
                    line + column * kBytesPerPixelOf32Bit,
                    cells[character]->constScanLine(cellRow) + inCell * kBytesPerPixelOf32Bit,
                    static_cast<std::size_t>(pixels) * kBytesPerPixelOf32Bit);
                column += pixels;
            }
        }
    }
    return true;
}

}  // namespace platform
