#pragma once

// Pictures as uncompressed bitmap (BMP) files. Free of Qt.

#include <cstddef>
#include <cstdint>
#include <system_error>

namespace platform {

// Writes a picture of 32-bit pixels (blue, green, red, unused; top row first,
// rows `rowBytes` apart) as a 24-bit bottom-up BMP file under `fileName`,
// whatever its ending. An existing file of that name is replaced in one step:
// the bytes go to a temporary file beside it, which is then renamed over it.
// On failure the file system is left as it was.
std::error_code writeBmpFile(const char* fileName, const std::uint8_t* topRow, int width,
                             int height, std::ptrdiff_t rowBytes);

}  // namespace platform
