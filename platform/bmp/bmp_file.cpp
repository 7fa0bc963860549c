/*
 * Turns a picture of 32-bit pixels, top row first, into the bytes of a 24-bit bottom-up BMP file
 * and hands them to writeNewFile, which does the writing. sizesOf checks the dimensions and works
 * out the 32-bit size fields before anything else, so a refused picture never gets a buffer.
 * bmpBytes then writes the 54 bytes of headers and copies the rows from last to first.
 */
#include "platform/bmp/bmp_file.h"

#include <limits>
#include <vector>

#include "platform/bmp/new_file.h"

namespace platform {
namespace {

constexpr std::uint32_t kFileHeaderBytes = 14;
constexpr std::uint32_t kInfoHeaderBytes = 40;
constexpr std::uint16_t kBitsPerPixel = 24;
constexpr std::uint32_t kUncompressed = 0;
// 72 dots per inch, what viewers assume for a picture without a resolution.
constexpr std::int32_t kPixelsPerMetre = 2835;

// Rows of a BMP file start on 4-byte boundaries.
std::uint64_t fileRowBytes(int width) {
    // Three bytes a pixel, rounded up to a multiple of 4: width 5 gives 15, and (15 + 3) & ~3 =
    // 16. It is computed in 64 bits so that a large width cannot overflow.
    return (static_cast<std::uint64_t>(width) * 3 + 3) & ~std::uint64_t{3};
}

// Appends each value low byte first, as BMP fields are stored, whatever the host's byte order.
class LittleEndianWriter {
  public:
    explicit LittleEndianWriter(std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}
    void put16(std::uint16_t value) { putBytes(value, 2); }
    void put32(std::uint32_t value) { putBytes(value, 4); }

  private:
    void putBytes(std::uint32_t value, int count) {
        for (int byte = 0; byte < count; ++byte) {
            bytes_.push_back(static_cast<std::uint8_t>(value >> (8 * byte)));
        }
    }
    std::vector<std::uint8_t>& bytes_;
};

// The file's whole size and its pixels' share, both held in 32-bit fields.
struct BmpSizes {
    std::uint32_t fileBytes;
    std::uint32_t pixelBytes;
};

// Refuses non-positive sizes, and sums in 64 bits so that a total past the 32-bit fields is caught
// instead of wrapping. Width 5 and height 2 give 32 pixel bytes and 86 in all.
std::error_code sizesOf(int width, int height, BmpSizes* sizes) {
    if (width <= 0 || height <= 0) {
        return std::make_error_code(std::errc::invalid_argument);
    }
    const std::uint64_t pixelBytes = fileRowBytes(width) * static_cast<std::uint64_t>(height);
    const std::uint64_t fileBytes = kFileHeaderBytes + kInfoHeaderBytes + pixelBytes;
    if (fileBytes > std::numeric_limits<std::uint32_t>::max()) {
        return std::make_error_code(std::errc::value_too_large);
    }
    *sizes = {static_cast<std::uint32_t>(fileBytes), static_cast<std::uint32_t>(pixelBytes)};
    return {};
}

std::vector<std::uint8_t> bmpBytes(const std::uint8_t* topRow, int width, int height,
                                   std::ptrdiff_t rowBytes, const BmpSizes& sizes) {
    const std::uint32_t headerBytes = kFileHeaderBytes + kInfoHeaderBytes;

    std::vector<std::uint8_t> bytes;
    bytes.reserve(sizes.fileBytes);
    LittleEndianWriter header(bytes);
    header.put16('B' | 'M' << 8);
    header.put32(sizes.fileBytes);
    header.put32(0);  // two reserved words
    header.put32(headerBytes);

    header.put32(kInfoHeaderBytes);
    header.put32(static_cast<std::uint32_t>(width));
    header.put32(static_cast<std::uint32_t>(height));  // positive: bottom-up
    header.put16(1);                                   // planes
    header.put16(kBitsPerPixel);
    header.put32(kUncompressed);
    header.put32(sizes.pixelBytes);
    header.put32(kPixelsPerMetre);
    header.put32(kPixelsPerMetre);
    header.put32(0);  // colours used: none, no colour table
    header.put32(0);  // colours important: all

    // Blue, green and red of each pixel; the padding at the end of a row stays 0.
    const std::size_t rowSize = fileRowBytes(width);
    // Resizing fills the new bytes with zeros, which keeps each row's padding 0 behind the headers
    // already written.
    bytes.resize(sizes.fileBytes);
    std::uint8_t* fileRow = bytes.data() + headerBytes;
    // The file's first row is the picture's bottom, so the source row counts down from height - 1
    // while fileRow moves forward.
    for (int row = height - 1; row >= 0; --row, fileRow += rowSize) {
        const std::uint8_t* pixel = topRow + row * rowBytes;
        for (int column = 0; column < width; ++column) {
            // Keeps blue, green and red in their order and drops each source pixel's fourth byte.
            fileRow[3 * column] = pixel[4 * column];
            fileRow[3 * column + 1] = pixel[4 * column + 1];
            fileRow[3 * column + 2] = pixel[4 * column + 2];
        }
    }
    return bytes;
}

}  // namespace

std::error_code writeNewBmpFileAt(int folder, const char* fileName, const std::uint8_t* topRow,
                                  int width, int height, std::ptrdiff_t rowBytes) {
    BmpSizes sizes{};
    if (const std::error_code refused = sizesOf(width, height, &sizes)) {
        return refused;
    }
    return writeNewFile(folder, fileName, bmpBytes(topRow, width, height, rowBytes, sizes));
}

}  // namespace platform
