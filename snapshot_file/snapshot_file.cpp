/*
 * Writes one snapshot: a BMP goes straight to the BMP writer, and every other format value is
 * JPEG-encoded in memory and then written as a new file.
 */
#include "snapshot_file/snapshot_file.h"

#include <vector>

#include "platform/bmp/bmp_file.h"
#include "platform/bmp/new_file.h"
#include "snapshot_file/jpeg_picture.h"

std::error_code writeNewSnapshotFileAt(int folder, const char* fileName, const std::uint8_t* topRow,
                                       int width, int height, std::ptrdiff_t rowBytes,
                                       const SnapshotFormat& format) {
    if (format.picture == PictureFormat::Bmp) {
        return platform::writeNewBmpFileAt(folder, fileName, topRow, width, height, rowBytes);
    }
    std::vector<std::uint8_t> bytes;
    // A failed encode returns before any file is created, so no empty file is left behind.
    if (const std::error_code refused =
            encodeJpeg(topRow, width, height, rowBytes, format.quality, &bytes)) {
        return refused;
    }
    return platform::writeNewFile(folder, fileName, bytes);
}
