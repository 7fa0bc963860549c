// Texts copied from their characters' boxes have the pixels of the same text
// drawn at once through Qt, wherever they stand and in any colour.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <string>

#include "platform/api/gdi_text.h"
#include "platform/gdi/gdi_text.h"
#include "platform/testing/testing.h"
#include "tests/platform/picture.h"
#include "tests/platform/test_dialog.h"

namespace {

using platform::testing::flushPaints;
using platform::testing::readWindowPixels;

constexpr std::uint32_t kBlue = 0x0000FF;

struct TextCase {
    const char* name;
    std::string text;
    // From the client area's upper-left corner, or from its lower-right one
    // where `fromFarCorner`.
    int x;
    int y;
    COLORREF colour;
    bool fromFarCorner = false;
};

void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.name;
}

class TextTest : public ::testing::TestWithParam<TextCase> {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dialog.Create(kBareDialog));
        flushPaints();
    }

    void paint(std::function<void(HDC)> painter) {
        dialog.paintWith = std::move(painter);
        dialog.InvalidateRect(nullptr, FALSE);
        flushPaints();
    }

    TestDialog dialog{kBareDialog};
};

// The client area as it should be: blue, with the text drawn at once.
QImage drawnAtOnce(const RECT& client, int x, int y, const std::string& text, COLORREF colour) {
    QImage expected(client.right, client.bottom, QImage::Format_RGB32);
    expected.fill(QColor(0, 0, 255));
    QPainter painter(&expected);
    const platform::DefaultFont& font = platform::defaultFont();
    platform::drawOnItsBox(
        painter, QPoint(x, y),
        platform::layOut(QString::fromLatin1(text.data(), static_cast<int>(text.size())), font),
        font, platform::colourOf(colour));
    return expected;
}

// Where the window differs from the picture: the count, and the first place.
std::string differences(HWND window, const QImage& expected) {
    const auto pixels = readWindowPixels(window);
    if (pixels.width != expected.width() || pixels.height != expected.height()) {
        return "another size";
    }
    int wrong = 0;
    std::string first;
    for (int y = 0; y < pixels.height; ++y) {
        for (int x = 0; x < pixels.width; ++x) {
            if (pixels.at(x, y) != (expected.pixel(x, y) & 0x00FFFFFF) && wrong++ == 0) {
                first = std::to_string(x) + ", " + std::to_string(y);
            }
        }
    }
    return wrong == 0 ? "" : std::to_string(wrong) + " pixels, the first at " + first;
}

TEST_P(TextTest, HasThePixelsOfTheTextDrawnAtOnce) {
    const TextCase c = GetParam();
    RECT client;
    dialog.GetClientRect(&client);
    const int x = c.fromFarCorner ? client.right + c.x : c.x;
    const int y = c.fromFarCorner ? client.bottom + c.y : c.y;
    const Picture blue(client.right, client.bottom, kBlue);
    paint([&](HDC context) {
        blue.show(context);
        SetTextColor(context, c.colour);
        TextOutA(context, x, y, c.text.data(), static_cast<int>(c.text.size()));
    });

    EXPECT_EQ(differences(dialog.m_hWnd, drawnAtOnce(client, x, y, c.text, c.colour)), "");
}

// Each colour has boxes of its own, and the store of them is emptied when it
// grows large: never while a text still needs the boxes it has taken.
TEST_F(TextTest, ManyColoursInTurnKeepEveryText) {
    const std::string text = "0123456789 variation = image_nr=";
    constexpr int kColours = 400;
    RECT client;
    dialog.GetClientRect(&client);
    const Picture blue(client.right, client.bottom, kBlue);
    paint([&](HDC context) {
        blue.show(context);
        for (int i = 0; i < kColours; ++i) {
            SetTextColor(context, RGB(i % 256, i / 256, 0));
            TextOutA(context, 4, 9, text.data(), static_cast<int>(text.size()));
        }
    });
    const COLORREF last = RGB((kColours - 1) % 256, (kColours - 1) / 256, 0);

    EXPECT_EQ(differences(dialog.m_hWnd, drawnAtOnce(client, 4, 9, text, last)), "");
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TextTest,
    ::testing::Values(
        TextCase{"ZoneValue", "  7", 24, 140, RGB(0, 0, 0)},
        TextCase{"Variation", "variation =  51234   ", 200, 60, RGB(255, 0, 0)},
        TextCase{"ImageNumber", "image_nr=12 ", 120, 90, RGB(0, 0, 0)},
        TextCase{"EveryPrintableCharacter",
                 " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`", 2, 10,
                 RGB(0, 0, 0)},
        TextCase{"TheRestOfThem", "abcdefghijklmnopqrstuvwxyz{|}~", 2, 30, RGB(0, 128, 0)},
        TextCase{"LatinOne",
                 "Gr\xfc\xdf"
                 "e \xe9t\xe9 \xa9\xb0",
                 5, 50, RGB(0, 0, 0)},
        TextCase{"ControlCharacters", "1\t2\n3", 5, 70, RGB(0, 0, 0)},
        TextCase{"SoftHyphen",
                 "ab\xad"
                 "cd",
                 5, 110, RGB(0, 0, 0)},
        TextCase{"CutOffLeftAndTop", "12345", -13, -6, RGB(0, 0, 0)},
        TextCase{"CutOffRightAndBottom", "variation", -20, -7, RGB(0, 0, 255), true}),
    [](const ::testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

}  // namespace
