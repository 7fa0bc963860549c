/*
 * Walks a JPEG's markers from its start-of-image, skipping each segment by its declared length,
 * until a frame header gives the size.
 */
#include "source/internal/jpeg_frame_header.h"

namespace frame_source {

bool jpegDeclaredSize(const std::uint8_t* data, std::size_t size, int* width, int* height) {
    constexpr std::uint8_t kMarker = 0xFF;
    constexpr std::uint8_t kStartOfImage = 0xD8;
    if (size < 4 || data[0] != kMarker || data[1] != kStartOfImage) {
        return false;
    }
    std::size_t at = 2;
    // Nine bytes from the marker reach the width: marker, type, length, precision, height, width.
    while (at + 9 <= size && data[at] == kMarker) {
        const std::uint8_t marker = data[at + 1];
        if (marker == kMarker) {
            ++at;
            continue;
        }
        // Frame headers are C0 to CF but for the tables C4, C8 and CC.
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
            marker != 0xCC) {
            *height = data[at + 5] << 8 | data[at + 6];
            *width = data[at + 7] << 8 | data[at + 8];
            return true;
        }
        if (marker == 0xDA || marker == 0xD9) {
            return false;
        }
        // The length counts its own two bytes but not the marker's, so length 16 moves 18 bytes
        // on.
        at += 2 + static_cast<std::size_t>(data[at + 2] << 8 | data[at + 3]);
    }
    return false;
}

}  // namespace frame_source
