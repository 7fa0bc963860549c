#include "web/picture_jpeg.h"

#include <cstdint>
#include <vector>

#include "snapshot_file/jpeg_picture.h"

namespace web {

namespace {

// A picture for watching, not for keeping: small and quick to make.
constexpr int kQuality = 75;

}  // namespace

std::string pictureJpeg(const Picture& picture) {
    std::vector<std::uint8_t> bytes;
    if (encodeJpeg(picture.pixels.data(), picture.width, picture.height, picture.width * 4,
                   kQuality, &bytes)) {
        return {};
    }
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace web
