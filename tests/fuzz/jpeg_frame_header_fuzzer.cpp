// Feeds any bytes a camera might send as a JPEG picture to the reader of its
// frame header: it must read nothing past the bytes given (the sanitizers
// see to that) and, where it finds a size, give one a frame header can hold.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "source/internal/jpeg_frame_header.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A copy of exactly the size given, so that a read past it is caught.
    const std::vector<std::uint8_t> picture(data, data + size);
    int width = -1;
    int height = -1;
    if (frame_source::jpegDeclaredSize(picture.data(), picture.size(), &width, &height) &&
        (width < 0 || width > 0xFFFF || height < 0 || height > 0xFFFF)) {
        std::abort();
    }
    return 0;
}
