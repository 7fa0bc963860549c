/*
 * Checks the picture and the quality first, then compresses with TurboJPEG. The compressor handle
 * and the encoded buffer are each held by a unique_ptr with its own deleter, so both are released
 * on every return. The caller's vector is written only after a successful encode.
 */
#include "snapshot_file/jpeg_picture.h"

#include <turbojpeg.h>

#include <memory>

#include "snapshot_file/snapshot_format.h"

namespace {

// JPEG's frame header holds 16-bit sizes, and libjpeg stops short of them.
constexpr int kLargestJpegSide = 65500;

struct CompressorDeleter {
    void operator()(void* compressor) const { tjDestroy(compressor); }
};

struct BufferDeleter {
    void operator()(unsigned char* buffer) const { tjFree(buffer); }
};

}  // namespace

std::error_code encodeJpeg(const std::uint8_t* topRow, int width, int height,
                           std::ptrdiff_t rowBytes, int quality, std::vector<std::uint8_t>* bytes) {
    if (width <= 0 || height <= 0 || quality < kLowestJpegQuality ||
        quality > kHighestJpegQuality) {
        return std::make_error_code(std::errc::invalid_argument);
    }
    // These checks come before tjInitCompress, so bad input never allocates a compressor.
    if (width > kLargestJpegSide || height > kLargestJpegSide) {
        return std::make_error_code(std::errc::value_too_large);
    }
    const std::unique_ptr<void, CompressorDeleter> compressor(tjInitCompress());
    if (!compressor) {
        return std::make_error_code(std::errc::not_enough_memory);
    }
    unsigned char* encoded = nullptr;
    unsigned long encodedBytes = 0;
    const int failed =
        tjCompress2(compressor.get(), topRow, width, static_cast<int>(rowBytes), height, TJPF_BGRX,
                    &encoded, &encodedBytes, TJSAMP_420, quality, 0);
    // The buffer is owned before the failure check, so one that tjCompress2 allocated before
    // failing is still freed.
    const std::unique_ptr<unsigned char, BufferDeleter> owned(encoded);
    if (failed != 0) {
        return std::make_error_code(std::errc::not_enough_memory);
    }
    // This is the only write to `bytes`, which is why a failed call leaves it unchanged.
    bytes->assign(encoded, encoded + encodedBytes);
    return {};
}
