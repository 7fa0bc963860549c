// The analysis window's texts copied from the boxes of their characters have
// the pixels of the same text drawn at once, cut at the picture's edges.

#include "ui/text_cells.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QPainter>
#include <string>

namespace {

struct TextCase {
    const char* name;
    std::string text;
    QPoint corner;
    QRgb colour;
};

void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.name;
}

// The picture as it should be: blue, with the text on its white box.
QImage drawnAtOnce(const TextCase& c, const QSize& cell) {
    QImage expected(200, 60, QImage::Format_RGB32);
    expected.fill(QColor(0, 0, 255));
    QPainter painter(&expected);
    const QRect box(c.corner, QSize(cell.width() * static_cast<int>(c.text.size()), cell.height()));
    painter.fillRect(box, Qt::white);
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setPixelSize(13);
    font.setStyleStrategy(QFont::NoAntialias);
    font.setHintingPreference(QFont::PreferFullHinting);
    painter.setFont(font);
    painter.setPen(QColor(c.colour));
    painter.drawText(box, Qt::AlignLeft | Qt::AlignTop, QString::fromStdString(c.text));
    return expected;
}

class TextCellsTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(TextCellsTest, HaveThePixelsOfTheTextDrawnAtOnce) {
    const TextCase c = GetParam();
    TextCells cells;
    QImage picture(200, 60, QImage::Format_RGB32);
    picture.fill(QColor(0, 0, 255));
    cells.draw(picture, c.corner, c.text.data(), static_cast<int>(c.text.size()), c.colour);
    const QImage expected = drawnAtOnce(c, cells.cellSize());
    int wrong = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            wrong += picture.pixel(x, y) != expected.pixel(x, y);
        }
    }
    EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TextCellsTest,
    ::testing::Values(TextCase{"Variation", "variation =  12345   ", {4, 10}, qRgb(0, 0, 0)},
                      TextCase{"RedVariation", "variation = 999999   ", {4, 10}, qRgb(255, 0, 0)},
                      TextCase{"PictureNumber", "image_nr=17 ", {20, 30}, qRgb(0, 0, 0)},
                      TextCase{"CutAtTheRightEdge", "123", {190, 5}, qRgb(0, 0, 0)},
                      TextCase{"CutAtTheBottomEdge", " 24", {0, 52}, qRgb(0, 0, 0)},
                      TextCase{"CutAtTheLeftAndTop", "0 1", {-5, -3}, qRgb(0, 0, 0)}),
    [](const ::testing::TestParamInfo<TextCase>& info) { return info.param.name; });

TEST(TextCellsTest, DigitsAreEightPixelsWideSoZoneValuesNeverTouch) {
    EXPECT_EQ(TextCells().cellSize().width(), 8);
}

}  // namespace
