// Painting: a paint context starts in its initial state, keeps what the
// window showed unless asked to erase, and paints come once per request
// and only to shown windows.

#include <gtest/gtest.h>

#include <string>

#include "platform/api/gdi_text.h"
#include "platform/api/icons.h"
#include "platform/api/window.h"
#include "platform/testing/testing.h"
#include "tests/platform/picture.h"
#include "tests/platform/test_dialog.h"

namespace {

using platform::testing::flushPaints;
using platform::testing::readWindowPixels;

// Pixels read back hold red in the high byte, so kRed is 0xFF0000, while SetTextColor's RGB(255,
// 0, 0) is the COLORREF 0x0000FF, the same number as kBlue.
constexpr std::uint32_t kBlue = 0x0000FF;
constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kRed = 0xFF0000;

// The part of the window that differs from a uniform old colour.
struct Box {
    // Starts beyond any pixel, so the first differing pixel sets all four edges; with no differing
    // pixel the box stays so, and width() and height() come out negative.
    int left = 1 << 30;
    int top = 1 << 30;
    int right = -1;
    int bottom = -1;

    // Edges are inclusive: left 10 and right 33 give a width of 24.
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
};

// Visits every pixel and widens the box to each one not equal to oldColour, so the result is the
// bounding box of all changes, not of one connected shape.
Box changedBox(const platform::testing::WindowPixels& pixels, std::uint32_t oldColour) {
    Box box;
    for (int y = 0; y < pixels.height; ++y) {
        for (int x = 0; x < pixels.width; ++x) {
            if (pixels.at(x, y) != oldColour) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x);
                box.bottom = std::max(box.bottom, y);
            }
        }
    }
    return box;
}

class PaintingTest : public ::testing::Test {
  protected:
    // The dialog shows itself on creation and so paints once; flushing that paint and then zeroing
    // the count leaves each test counting only the paints it asks for.
    void SetUp() override {
        ASSERT_TRUE(dialog.Create(kBareDialog));
        flushPaints();
        dialog.paints = 0;
    }

    // The painter stays in paintWith until the next call replaces it, so any later paint, such as
    // an erasing one a test requests itself, runs it again; flushing here makes the paint happen
    // before the call returns.
    void paint(std::function<void(HDC)> painter) {
        dialog.paintWith = std::move(painter);
        dialog.InvalidateRect(nullptr, FALSE);
        flushPaints();
    }

    void paintBlue() {
        RECT client;
        dialog.GetClientRect(&client);
        const Picture blue(client.right, client.bottom, kBlue);
        // The lambda holds blue by reference, which works because paint() flushes, and so draws,
        // before blue goes out of scope.
        paint([&blue](HDC context) { blue.show(context); });
    }

    TestDialog dialog{kBareDialog};
};

TEST_F(PaintingTest, TextIsBlackOnAWhiteBoxAtItsUpperLeftCornerInANarrowFixedFont) {
    paintBlue();
    // A blue background makes every pixel the text touches, its own white box included, show up in
    // changedBox.
    paint([](HDC context) { TextOutA(context, 10, 20, "888", 3); });

    const auto pixels = readWindowPixels(dialog.m_hWnd);
    const Box box = changedBox(pixels, kBlue);
    EXPECT_EQ(box.left, 10);
    EXPECT_EQ(box.top, 20);
    // At 8 pixels a character, "888" at x 10 ends by x 33.
    EXPECT_LE(box.width(), 24) << "three digits fit the 24 pixels between zone values";
    EXPECT_GE(box.height(), 13);
    EXPECT_LE(box.height(), 16);
    int black = 0;
    int white = 0;
    for (int y = box.top; y <= box.bottom; ++y) {
        for (int x = box.left; x <= box.right; ++x) {
            black += pixels.at(x, y) == kBlack;
            white += pixels.at(x, y) == kWhite;
        }
    }
    EXPECT_GT(black, 0);
    // The box is mostly background, with fewer glyph pixels than white ones.
    EXPECT_GT(white, black);
    EXPECT_EQ(black + white, box.width() * box.height()) << "no smoothing, no other colours";
}

TEST_F(PaintingTest, TextColourHoldsForLaterTextsOfThePaintOnly) {
    paintBlue();
    paint([](HDC context) {
        // A fresh context starts with black, so SetTextColor returns RGB(0, 0, 0) as the previous
        // colour.
        EXPECT_EQ(SetTextColor(context, RGB(255, 0, 0)), RGB(0, 0, 0));
        TextOutA(context, 10, 20, "8", 1);
    });
    // This paint sets no colour, so it shows what a new context starts with.
    paint([](HDC context) { TextOutA(context, 40, 20, "8", 1); });

    const auto pixels = readWindowPixels(dialog.m_hWnd);
    const auto count = [&](int left, std::uint32_t colour) {
        int found = 0;
        // Rows 20 to 35 and 8 columns from left cover one character's cell at the sizes tested
        // above.
        for (int y = 20; y < 36; ++y) {
            for (int x = left; x < left + 8; ++x) {
                found += pixels.at(x, y) == colour;
            }
        }
        return found;
    };
    EXPECT_GT(count(10, kRed), 0);
    EXPECT_EQ(count(10, kBlack), 0);
    EXPECT_GT(count(40, kBlack), 0) << "a new paint starts with black again";
}

TEST_F(PaintingTest, AShorterTextReplacesOnlyWhatStoodInItsBox) {
    paintBlue();
    paint([](HDC context) { TextOutA(context, 10, 20, "variation = 123456", 18); });
    const auto before = readWindowPixels(dialog.m_hWnd);
    paint([](HDC context) { TextOutA(context, 10, 20, "variation = 7", 13); });
    const auto after = readWindowPixels(dialog.m_hWnd);

    int changedInside = 0;
    for (int y = 0; y < after.height; ++y) {
        for (int x = 0; x < after.width; ++x) {
            const bool changed = after.at(x, y) != before.at(x, y);
            changedInside += changed;
            // The shorter text has 13 characters of 8 pixels from x 10, so its box ends before x
            // 114.
            if (x >= 10 + 13 * 8) {
                ASSERT_FALSE(changed) << "beyond the new box at " << x << ", " << y;
            }
        }
    }
    EXPECT_GT(changedInside, 0);
    // The longer text of 18 characters reached x 154, so old pixels past 114 stay and the changed
    // box still ends there.
    EXPECT_GT(changedBox(after, kBlue).right, 10 + 13 * 8) << "the end of the longer text stays";
}

TEST_F(PaintingTest, ARepaintWithoutErasingKeepsThePictureAndErasingRemovesIt) {
    paintBlue();
    paint([](HDC) {});
    // The painter draws nothing, and without erasing the blue from the earlier paint stays at (5,
    // 5).
    EXPECT_EQ(readWindowPixels(dialog.m_hWnd).at(5, 5), kBlue);

    // TRUE asks for the background to be erased before the same empty painter runs, so the blue
    // goes.
    dialog.InvalidateRect(nullptr, TRUE);
    flushPaints();
    EXPECT_NE(readWindowPixels(dialog.m_hWnd).at(5, 5), kBlue);
}

TEST_F(PaintingTest, RequestsBeforeThePaintMakeOnePaint) {
    const RECT part{0, 0, 20, 20};
    dialog.InvalidateRect(&part, FALSE);
    dialog.InvalidateRect(nullptr, FALSE);
    flushPaints();
    // The second flush checks that the two requests did not leave a second paint waiting.
    flushPaints();

    EXPECT_EQ(dialog.paints, 1);
}

TEST_F(PaintingTest, AnEmptyRectangleAsksForNoPaint) {
    const RECT empty{0, 0, 0, 0};
    dialog.InvalidateRect(&empty, FALSE);
    flushPaints();

    // A rectangle of no area adds nothing to the region, so nothing is waiting to be painted.
    EXPECT_EQ(dialog.paints, 0);
}

TEST_F(PaintingTest, HiddenWindowsGetNoPaintsUntilShownAgain) {
    dialog.ShowWindow(SW_HIDE);
    dialog.InvalidateRect(nullptr, FALSE);
    flushPaints();
    EXPECT_EQ(dialog.paints, 0);

    dialog.ShowWindow(SW_SHOW);
    flushPaints();
    // The request made while hidden waits; showing the window brings exactly one paint.
    EXPECT_EQ(dialog.paints, 1);
}

TEST_F(PaintingTest, TheIconStandsAtItsStandardSizeOnTheErasedBackground) {
    const HICON icon = LoadIconW(nullptr, MAKEINTRESOURCEW(128));
    ASSERT_NE(icon, nullptr);
    paintBlue();
    paint([&](HDC context) {
        // The dialog erases the icon's background into this paint's context before the icon is
        // drawn on it.
        SendMessageA(dialog.m_hWnd, WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(context), 0);
        DrawIcon(context, 10, 20, icon);
    });

    const auto pixels = readWindowPixels(dialog.m_hWnd);
    // The upper-left corner lies outside the icon at (10, 20), so it holds the erased background.
    const std::uint32_t background = pixels.at(0, 0);
    EXPECT_NE(background, kBlue) << "erased";
    const Box box = changedBox(pixels, background);
    EXPECT_GE(box.left, 10);
    EXPECT_GE(box.top, 20);
    EXPECT_LT(box.right, 10 + GetSystemMetrics(SM_CXICON));
    EXPECT_LT(box.bottom, 20 + GetSystemMetrics(SM_CYICON));
    // More than 16 pixels wide shows the standard-size image was drawn, not a 16-pixel one.
    EXPECT_GT(box.width(), 16) << "the large image, not the small one";
}

TEST(FirstPaintTest, AShownWindowPaintsWithoutBeingAsked) {
    TestDialog dialog(kBareDialog);
    ASSERT_TRUE(dialog.Create(kBareDialog));

    // This test skips the fixture's SetUp, so it sees the paint that showing brings by itself,
    // waiting up to 5000 ms for it.
    EXPECT_TRUE(platform::testing::processEventsUntil([&] { return dialog.paints == 1; }, 5000));
}

}  // namespace
