#include "web/picture_jpeg.h"

#include <turbojpeg.h>

#include <memory>

namespace web {

namespace {

// A picture for watching, not for keeping: small and quick to make.
constexpr int kQuality = 75;

}  // namespace

std::string pictureJpeg(const Picture& picture) {
    const std::unique_ptr<void, int (*)(tjhandle)> encoder(tjInitCompress(), tjDestroy);
    unsigned char* bytes = nullptr;
    unsigned long size = 0;
    if (!encoder || tjCompress2(encoder.get(), picture.pixels.data(), picture.width,
                                picture.width * 4, picture.height, TJPF_BGRX, &bytes, &size,
                                TJSAMP_420, kQuality, TJFLAG_FASTDCT) != 0) {
        tjFree(bytes);
        return {};
    }
    std::string jpeg(reinterpret_cast<const char*>(bytes), size);
    tjFree(bytes);
    return jpeg;
}

}  // namespace web
