#pragma once

// Pictures as uncompressed bitmap (BMP) files. Free of Qt. A write past the
// process's file-size limit fails like one on a full disk: each picture
// written sets SIGXFSZ to be ignored where it is at its default, unless the
// program handles it itself. A picture larger than a BMP file holds (its
// sizes are 32-bit fields, so at most 4 GiB in all) is refused with
// std::errc::value_too_large before anything is written.

#include <cstddef>
#include <cstdint>
#include <system_error>

namespace platform {

// Writes a picture of 32-bit pixels (blue, green, red, unused; top row first,
// rows `rowBytes` apart) as a 24-bit bottom-up BMP file under `fileName`,
// whatever its ending, taken relative to the folder open as `folder`
// (AT_FDCWD for the working folder), as openat() takes it: the picture
// lands in that folder whatever it is called by now. An existing file is
// never replaced: when `fileName` is taken, also by a file that appears
// while the picture is written, the result is std::errc::file_exists and
// that file stays as it was, so that the caller can move on to another
// name. Nothing of the picture is left behind when it fails, nor when the
// process ends while it is written (see writeNewFile).
std::error_code writeNewBmpFileAt(int folder, const char* fileName, const std::uint8_t* topRow,
                                  int width, int height, std::ptrdiff_t rowBytes);

}  // namespace platform
