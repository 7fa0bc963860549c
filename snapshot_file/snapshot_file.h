#pragma once

// One snapshot file, in the format the program was asked for, written whole
// or not at all and never over a file that is there.

#include <cstddef>
#include <cstdint>
#include <system_error>

#include "snapshot_file/snapshot_format.h"

// Writes a picture of 32-bit pixels (blue, green, red, unused; top row
// first, rows `rowBytes` apart) as the new file `fileName`, relative to the
// folder open as `folder` (AT_FDCWD: the working folder), as a BMP or a JPEG
// whatever its ending. std::errc::file_exists when the name is taken, also
// by a file that appears meanwhile; nothing of the picture is left behind
// when it fails or the process ends meanwhile.
std::error_code writeNewSnapshotFileAt(int folder, const char* fileName, const std::uint8_t* topRow,
                                       int width, int height, std::ptrdiff_t rowBytes,
                                       const SnapshotFormat& format);
