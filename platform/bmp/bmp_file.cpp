#include "platform/bmp/bmp_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <string>
#include <vector>

namespace platform {
namespace {

constexpr std::uint32_t kFileHeaderBytes = 14;
constexpr std::uint32_t kInfoHeaderBytes = 40;
constexpr std::uint16_t kBitsPerPixel = 24;
constexpr std::uint32_t kUncompressed = 0;
// 72 dots per inch, what viewers assume for a picture without a resolution.
constexpr std::int32_t kPixelsPerMetre = 2835;

// Rows of a BMP file start on 4-byte boundaries.
std::size_t fileRowBytes(int width) {
    return (static_cast<std::size_t>(width) * 3 + 3) & ~3u;
}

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

std::vector<std::uint8_t> bmpBytes(const std::uint8_t* topRow, int width, int height,
                                   std::ptrdiff_t rowBytes) {
    const std::size_t rowSize = fileRowBytes(width);
    const auto pixelBytes = static_cast<std::uint32_t>(rowSize * static_cast<std::size_t>(height));
    const std::uint32_t headerBytes = kFileHeaderBytes + kInfoHeaderBytes;

    std::vector<std::uint8_t> bytes;
    bytes.reserve(headerBytes + pixelBytes);
    LittleEndianWriter header(bytes);
    header.put16('B' | 'M' << 8);
    header.put32(headerBytes + pixelBytes);
    header.put32(0);  // two reserved words
    header.put32(headerBytes);

    header.put32(kInfoHeaderBytes);
    header.put32(static_cast<std::uint32_t>(width));
    header.put32(static_cast<std::uint32_t>(height));  // positive: bottom-up
    header.put16(1);                                   // planes
    header.put16(kBitsPerPixel);
    header.put32(kUncompressed);
    header.put32(pixelBytes);
    header.put32(kPixelsPerMetre);
    header.put32(kPixelsPerMetre);
    header.put32(0);  // colours used: none, no colour table
    header.put32(0);  // colours important: all

    // Blue, green and red of each pixel; the padding at the end of a row stays 0.
    bytes.resize(headerBytes + pixelBytes);
    std::uint8_t* fileRow = bytes.data() + headerBytes;
    for (int row = height - 1; row >= 0; --row, fileRow += rowSize) {
        const std::uint8_t* pixel = topRow + row * rowBytes;
        for (int column = 0; column < width; ++column) {
            fileRow[3 * column] = pixel[4 * column];
            fileRow[3 * column + 1] = pixel[4 * column + 1];
            fileRow[3 * column + 2] = pixel[4 * column + 2];
        }
    }
    return bytes;
}

std::error_code lastError() {
    return {errno, std::generic_category()};
}

std::error_code writeAll(int file, const std::vector<std::uint8_t>& bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t result = ::write(file, bytes.data() + written, bytes.size() - written);
        if (result < 0 && errno != EINTR) {
            return lastError();
        }
        written += result < 0 ? 0 : static_cast<std::size_t>(result);
    }
    return {};
}

// Beside the file, so that the rename stays within one file system, and
// unique to this process and this save. A name left behind by a process of
// the same number, on another machine sharing the folder, is passed over.
int createTemporaryBeside(int folder, const char* fileName, std::string* temporary) {
    static std::atomic<unsigned> saves{0};
    constexpr int kTries = 100;
    for (int attempt = 0; attempt < kTries; ++attempt) {
        *temporary = std::string(fileName) + ".tmp" + std::to_string(::getpid()) + "-" +
                     std::to_string(++saves);
        const int file =
            ::openat(folder, temporary->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (file >= 0 || errno != EEXIST) {
            return file;
        }
    }
    return -1;
}

// By default SIGXFSZ ends the process at the first write past the limit
// that shells, service managers and containers set; ignored, the write fails
// with EFBIG and the picture is given up like one on a full disk. Looked at
// before every picture, since a program may reset its signals at any time.
void letFileSizeLimitFailWrites() {
    struct sigaction current {};
    if (::sigaction(SIGXFSZ, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) {
        std::signal(SIGXFSZ, SIG_IGN);
    }
}

// The picture goes to a temporary file first, so that no half-written
// picture ever carries the final name; `place` then gives it that name. The
// temporary file never stays.
template <typename Place>
std::error_code writeThenPlace(int folder, const char* fileName, const std::uint8_t* topRow,
                               int width, int height, std::ptrdiff_t rowBytes, Place place) {
    letFileSizeLimitFailWrites();
    if (width <= 0 || height <= 0) {
        return std::make_error_code(std::errc::invalid_argument);
    }
    const std::vector<std::uint8_t> bytes = bmpBytes(topRow, width, height, rowBytes);
    std::string temporary;
    const int file = createTemporaryBeside(folder, fileName, &temporary);
    if (file < 0) {
        return lastError();
    }
    std::error_code error = writeAll(file, bytes);
    if (::close(file) != 0 && !error) {
        error = lastError();
    }
    if (!error) {
        error = place(folder, temporary.c_str(), fileName);
    }
    ::unlinkat(folder, temporary.c_str(), 0);
    return error;
}

std::error_code replaceWith(int folder, const char* temporary, const char* fileName) {
    return ::renameat(folder, temporary, folder, fileName) == 0 ? std::error_code() : lastError();
}

// renameat2 is atomic where the file system has it; where it has not (NFS,
// some FUSE file systems), a hard link gives the same guarantee, since
// link() too fails when the name exists.
std::error_code placeWithoutReplacing(int folder, const char* temporary, const char* fileName) {
    if (::renameat2(folder, temporary, folder, fileName, RENAME_NOREPLACE) == 0) {
        return {};
    }
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) {
        return lastError();
    }
    return ::linkat(folder, temporary, folder, fileName, 0) == 0 ? std::error_code() : lastError();
}

}  // namespace

std::error_code writeBmpFile(const char* fileName, const std::uint8_t* topRow, int width,
                             int height, std::ptrdiff_t rowBytes) {
    return writeThenPlace(AT_FDCWD, fileName, topRow, width, height, rowBytes, replaceWith);
}

std::error_code writeNewBmpFile(const char* fileName, const std::uint8_t* topRow, int width,
                                int height, std::ptrdiff_t rowBytes) {
    return writeNewBmpFileAt(AT_FDCWD, fileName, topRow, width, height, rowBytes);
}

std::error_code writeNewBmpFileAt(int folder, const char* fileName, const std::uint8_t* topRow,
                                  int width, int height, std::ptrdiff_t rowBytes) {
    return writeThenPlace(folder, fileName, topRow, width, height, rowBytes, placeWithoutReplacing);
}

}  // namespace platform
