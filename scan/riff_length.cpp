/*
 * Tells whether a RIFF file is shorter on disk than its header declares. A file that cannot be
 * opened, holds fewer than eight bytes or does not start with RIFF counts as not cut short.
 */
#include "scan/riff_length.h"

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

// "RIFF", the length of what follows as a 32-bit little-endian number, then
// the form ("AVI ", "WAVE", ...).
constexpr std::size_t kHeaderBytes = 8;

std::uint32_t littleEndian32(const unsigned char* bytes) {
    return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

}  // namespace

bool isCutShortRiff(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return false;
    }
    unsigned char header[kHeaderBytes];
    const bool read = std::fread(header, 1, kHeaderBytes, file) == kHeaderBytes;
    struct stat status;
    const bool sized = ::fstat(fileno(file), &status) == 0;
    std::fclose(file);
    if (!read || !sized || std::memcmp(header, "RIFF", 4) != 0) {
        return false;
    }
    // The declared length leaves out the eight header bytes, so a header saying 1000 needs at
    // least 1008 bytes. Summing in 64 bits cannot overflow.
    const std::uint64_t declared = kHeaderBytes + std::uint64_t{littleEndian32(header + 4)};
    return static_cast<std::uint64_t>(status.st_size) < declared;
}
