// Reading a window back: a window context shows what the window shows,
// child windows included, and GetDIBits delivers it bottom-up.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QWidget>
#include <algorithm>

#include "analysis/frame_store.h"
#include "platform/api/gdi_bitmaps.h"
#include "platform/api/gdi_objects.h"
#include "platform/testing/testing.h"
#include "platform/windows/window_registry.h"
#include "tests/platform/picture.h"
#include "tests/platform/test_dialog.h"
#include "tests/support/test_screen.h"

namespace {

// A picture that tells rows and columns apart.
Picture patterned() {
    // Red is the row, green the column and blue their sum, each kept to 8 bits: pixel (3, 2) is
    // 0x020305.
    Picture picture(kFrameWidth, kFrameHeight);
    for (int row = 0; row < kFrameHeight; ++row) {
        for (int x = 0; x < kFrameWidth; ++x) {
            picture.at(x, row) = static_cast<std::uint32_t>((row & 0xFF) << 16 | (x & 0xFF) << 8 |
                                                            ((row + x) & 0xFF));
        }
    }
    return picture;
}

// The read-back tests below mean most on the scaled screen, where a window
// has more device pixels than pixels of its own.
TEST(ScreenTest, TheScaledScreenHasTwoDevicePixelsToAWindowPixel) {
    // The scaled screen must report a ratio of exactly 2, any other 1.
    EXPECT_EQ(QGuiApplication::primaryScreen()->devicePixelRatio(), onScaledScreen() ? 2.0 : 1.0);
}

class ReadBackTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dialog.Create(kPictureDialog));
        // Every paint of the dialog, the first included, shows the whole patterned picture.
        dialog.paintWith = [this](HDC context) { picture.show(context); };
        platform::testing::flushPaints();
        // Header of 40 bytes with a positive height, which means bottom-up rows, 32 bits a pixel
        // and no compression, matching Picture's layout.
        info.bmiHeader =
            BITMAPINFOHEADER{40, kFrameWidth, kFrameHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    }

    // The read-back of every tick, into `bits`; what GetDIBits returned.
    int readBack(std::vector<std::uint32_t>& bits) {
        // Copies the window into a memory bitmap and reads that back; the memory context is
        // deleted before the bitmap because a bitmap still selected into a context cannot be
        // deleted (as the failure test shows).
        const HDC window = GetDC(dialog.m_hWnd);
        const HBITMAP bitmap = CreateCompatibleBitmap(window, kFrameWidth, kFrameHeight);
        const HDC memory = CreateCompatibleDC(window);
        SelectObject(memory, bitmap);
        BitBlt(memory, 0, 0, kFrameWidth, kFrameHeight, window, 0, 0, SRCCOPY);
        const int lines =
            GetDIBits(memory, bitmap, 0, kFrameHeight, bits.data(), &info, DIB_RGB_COLORS);
        DeleteDC(memory);
        DeleteObject(bitmap);
        ReleaseDC(dialog.m_hWnd, window);
        return lines;
    }

    Picture picture = patterned();
    TestDialog dialog{kPictureDialog};
    BITMAPINFO info{};
};

TEST_F(ReadBackTest, GivesThePaintedPixelsBottomUp) {
    std::vector<std::uint32_t> bits(kFramePixels);

    ASSERT_EQ(readBack(bits), kFrameHeight);

    for (std::size_t i = 0; i < bits.size(); ++i) {
        // Both the read-back and Picture::pixels are bottom-up with the same width, so memory
        // index i matches directly.
        ASSERT_EQ(colourOf(bits[i]), picture.pixels[i]) << "at memory pixel " << i;
    }
}

TEST_F(ReadBackTest, ThePictureStandsWithItsTopRowAtTheTop) {
    // Rendered by Qt itself, apart from the window system's calls.
    QImage shown(kFrameWidth, kFrameHeight, QImage::Format_RGB32);
    // Qt renders the widget itself, which shows the picture stands upright whatever the read-back
    // order.
    platform::widgetOf(dialog.m_hWnd)->render(&shown);

    // Image row 0 is the top row, so it must equal picture row 0, and the last image row the last
    // picture row.
    EXPECT_EQ(colourOf(shown.pixel(3, 0)), picture.at(3, 0));
    EXPECT_EQ(colourOf(shown.pixel(5, kFrameHeight - 1)), picture.at(5, kFrameHeight - 1));
}

TEST_F(ReadBackTest, IncludesChildWindows) {
    // The child widget has the dialog's widget as its parent, which deletes it with the dialog.
    auto* child = new QWidget(platform::widgetOf(dialog.m_hWnd));
    child->setGeometry(100, 50, 20, 10);
    child->setAutoFillBackground(true);
    child->setPalette(QPalette(Qt::red));
    child->show();
    std::vector<std::uint32_t> bits(kFramePixels);

    readBack(bits);

    const auto memoryPixel = [&](int x, int row) {
        // Turns a picture row into its bottom-up memory index: row 55 lies kFrameHeight - 56 lines
        // from the start.
        return colourOf(bits[static_cast<std::size_t>(kFrameHeight - 1 - row) * kFrameWidth + x]);
    };
    // (105, 55) lies in the child at x 100 to 119 and y 50 to 59; (95, 55) lies left of it.
    EXPECT_EQ(memoryPixel(105, 55), 0xFF0000u);
    EXPECT_EQ(memoryPixel(95, 55), picture.at(95, 55));
}

TEST_F(ReadBackTest, FailuresGiveZeroAndLeaveTheBitsAlone) {
    const HDC window = GetDC(dialog.m_hWnd);
    const HBITMAP bitmap = CreateCompatibleBitmap(window, kFrameWidth, kFrameHeight);
    const HDC memory = CreateCompatibleDC(window);
    SelectObject(memory, bitmap);
    std::vector<std::uint32_t> bits(kFramePixels, 0xABCDEF);
    BITMAPINFO wrongDepth = info;
    wrongDepth.bmiHeader.biBitCount = 24;
    BITMAPINFO wrongWidth = info;
    wrongWidth.bmiHeader.biWidth = 640;
    const auto madeUp = reinterpret_cast<HBITMAP>(std::uintptr_t{0xDEAD});

    // Each bad call, an unknown bitmap, another depth or width, a start line past the last or no
    // buffer, returns 0.
    EXPECT_EQ(GetDIBits(memory, madeUp, 0, kFrameHeight, bits.data(), &info, DIB_RGB_COLORS), 0);
    EXPECT_EQ(GetDIBits(memory, bitmap, 0, kFrameHeight, bits.data(), &wrongDepth, DIB_RGB_COLORS),
              0);
    EXPECT_EQ(GetDIBits(memory, bitmap, 0, kFrameHeight, bits.data(), &wrongWidth, DIB_RGB_COLORS),
              0);
    EXPECT_EQ(GetDIBits(memory, bitmap, kFrameHeight, 1, bits.data(), &info, DIB_RGB_COLORS), 0);
    EXPECT_EQ(GetDIBits(memory, bitmap, 0, kFrameHeight, nullptr, &info, DIB_RGB_COLORS), 0);
    EXPECT_NE(platform::testing::lastError(), 0u);
    // No failing call writes a single pixel, so all bits keep their filler value.
    EXPECT_EQ(std::count(bits.begin(), bits.end(), 0xABCDEFu), kFramePixels);

    // The bitmap is still selected into memory, so the first delete fails and the one after
    // DeleteDC succeeds.
    EXPECT_FALSE(DeleteObject(bitmap)) << "a bitmap in use stays";
    DeleteDC(memory);
    EXPECT_TRUE(DeleteObject(bitmap));
    ReleaseDC(dialog.m_hWnd, window);
}

}  // namespace
