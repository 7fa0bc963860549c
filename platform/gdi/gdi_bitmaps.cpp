#include "platform/api/gdi_bitmaps.h"

#include <QPainter>
#include <QRegion>
#include <algorithm>
#include <cstring>

#include "platform/gdi/context_picture.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/picture_window.h"
#include "platform/windows/last_error.h"

// Copying pixels: between contexts, from a bitmap into memory in the
// bottom-up layout of device-independent bitmaps, and from such memory onto
// a context.

namespace {

bool isUncompressed32Bit(const BITMAPINFO* info, UINT usage) {
    return info != nullptr && usage == DIB_RGB_COLORS && info->bmiHeader.biBitCount == 32 &&
           info->bmiHeader.biCompression == BI_RGB && info->bmiHeader.biWidth > 0 &&
           info->bmiHeader.biHeight != 0;
}

// The picture row (0 = top) of a scan line: scan line 0 is the bottom row
// of a bottom-up bitmap (positive height) and the top row of a top-down one.
// The mapping is its own inverse, so it also gives a row's scan line.
int pictureRowOf(int scanLine, const BITMAPINFOHEADER& header) {
    const int height = std::abs(header.biHeight);
    return header.biHeight > 0 ? height - 1 - scanLine : scanLine;
}

// A bitmap that takes all of what a window shows shares the pixels the
// window shows them from, when they are known without painting it again.
bool takenWithoutPainting(platform::DeviceContext& target, const QPoint& corner,
                          const QWidget& window, const QRect& area) {
    if (target.kind() != platform::DeviceContext::Kind::Memory || corner != QPoint(0, 0) ||
        target.surface()->size() != area.size()) {
        return false;
    }
    const QImage shown = platform::shownWithoutPainting(window, area);
    if (shown.isNull()) {
        return false;
    }
    target.takePicture(shown);
    return true;
}

}  // namespace

BOOL BitBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX,
            int sourceY, DWORD rasterOperation) {
    platform::DeviceContext* target = platform::contextOf(destination);
    platform::DeviceContext* from = platform::contextOf(source);
    if (target == nullptr || !target->canDraw() || from == nullptr) {
        platform::setLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (rasterOperation != SRCCOPY) {
        platform::setLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const QRect sourceArea(sourceX, sourceY, width, height);
    if (from->kind() == platform::DeviceContext::Kind::Memory) {
        target->painter()->drawImage(QPoint(x, y), *from->surface(), sourceArea);
        return TRUE;
    }
    QWidget* window = from->window();
    if (window == nullptr) {
        platform::setLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (takenWithoutPainting(*target, QPoint(x, y), *window, sourceArea)) {
        return TRUE;
    }
    // What the window shows, its child windows included, in the window's own
    // pixels whatever the screen's scale. A window that paints all of itself
    // need not have its background filled first.
    const QWidget::RenderFlags flags = window->testAttribute(Qt::WA_OpaquePaintEvent)
                                           ? QWidget::RenderFlags(QWidget::DrawChildren)
                                           : QWidget::DrawWindowBackground | QWidget::DrawChildren;
    window->render(target->painter(), QPoint(x, y), QRegion(sourceArea), flags);
    return TRUE;
}

int GetDIBits(HDC context, HBITMAP bitmap, UINT startLine, UINT lines, void* bits, BITMAPINFO* info,
              UINT usage) {
    const platform::Bitmap* from = platform::bitmapOf(bitmap);
    if (platform::contextOf(context) == nullptr || from == nullptr) {
        platform::setLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    const QImage& image = from->image;
    if (bits == nullptr || !isUncompressed32Bit(info, usage) ||
        info->bmiHeader.biWidth != image.width() ||
        std::abs(info->bmiHeader.biHeight) != image.height() ||
        startLine >= static_cast<UINT>(image.height())) {
        platform::setLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const int rowBytes = image.width() * platform::kBytesPerPixelOf32Bit;
    const int first = static_cast<int>(startLine);
    const int count = std::min(static_cast<int>(lines), image.height() - first);
    auto* destination = static_cast<std::uint8_t*>(bits);
    for (int i = 0; i < count; ++i) {
        const int row = pictureRowOf(first + i, info->bmiHeader);
        std::memcpy(destination + static_cast<std::size_t>(i) * rowBytes, image.constScanLine(row),
                    static_cast<std::size_t>(rowBytes));
    }
    info->bmiHeader.biSizeImage = static_cast<DWORD>(rowBytes * image.height());
    return count;
}

// The rows go straight into the context's picture: the bytes are the same as
// drawing them as a 32-bit image would give, without an image in between.
int SetDIBitsToDevice(HDC context, int x, int y, DWORD width, DWORD height, int sourceX,
                      int sourceY, UINT startLine, UINT lines, const void* bits,
                      const BITMAPINFO* info, UINT usage) {
    platform::DeviceContext* target = platform::contextOf(context);
    QPainter* painter = target != nullptr ? target->painter() : nullptr;
    QImage* picture = platform::pictureOf(painter);
    if (picture == nullptr) {
        platform::setLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    if (bits == nullptr || !isUncompressed32Bit(info, usage)) {
        platform::setLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const BITMAPINFOHEADER& header = info->bmiHeader;
    const int pictureHeight = std::abs(header.biHeight);
    const int rowBytes = header.biWidth * platform::kBytesPerPixelOf32Bit;
    // The source rectangle, clipped to the picture. Its corner is counted
    // from the picture's bottom row when the picture is stored bottom-up.
    const int left = std::max(sourceX, 0);
    const int drawWidth = std::min(static_cast<int>(width), header.biWidth - left);
    const int top =
        header.biHeight > 0 ? pictureHeight - sourceY - static_cast<int>(height) : sourceY;
    const int firstLine = static_cast<int>(startLine);
    const int lastLine = firstLine + static_cast<int>(lines) - 1;
    if (drawWidth <= 0 || height == 0) {
        return 0;
    }
    // The rows that are inside the picture and among the scan lines given
    // follow each other.
    int drawn = 0;
    int firstDrawn = -1;
    for (int i = 0; i < static_cast<int>(height); ++i) {
        const int pictureRow = top + i;
        const int scanLine = pictureRowOf(pictureRow, header);
        if (pictureRow >= 0 && pictureRow < pictureHeight && scanLine >= firstLine &&
            scanLine <= lastLine) {
            firstDrawn = firstDrawn < 0 ? i : firstDrawn;
            ++drawn;
        }
    }
    const QRect targetArea(x, y + firstDrawn, drawWidth, drawn);
    const auto* source = static_cast<const std::uint8_t*>(bits);
    std::uint8_t* destination = picture->bits();
    const auto destinationRowBytes = static_cast<std::size_t>(picture->bytesPerLine());
    for (const QRect& area : platform::drawableArea(*painter, *picture).intersected(targetArea)) {
        const auto bytes = static_cast<std::size_t>(area.width()) * platform::kBytesPerPixelOf32Bit;
        const auto sourceColumnBytes =
            static_cast<std::size_t>(left + area.left() - x) * platform::kBytesPerPixelOf32Bit;
        for (int row = area.top(); row <= area.bottom(); ++row) {
            const int scanLine = pictureRowOf(top + row - y, header);
            std::memcpy(destination + static_cast<std::size_t>(row) * destinationRowBytes +
                            static_cast<std::size_t>(area.left()) * platform::kBytesPerPixelOf32Bit,
                        source + static_cast<std::size_t>(scanLine - firstLine) * rowBytes +
                            sourceColumnBytes,
                        bytes);
        }
    }
    return drawn;
}
