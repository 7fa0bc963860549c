/*
 * Checks the two end markers, reads the header for the size, makes room for four bytes a pixel and
 * decodes into it, with one turbojpeg handle that is destroyed whether or not decoding worked.
 */
#include "tests/support/jpeg_pictures.h"

#include <turbojpeg.h>

// Anything under four bytes cannot hold both two-byte markers and is refused before any
// comparison.
std::optional<DecodedPicture> decodedJpeg(const std::string& bytes) {
    if (bytes.size() < 4 || bytes.compare(0, 2, "\xff\xd8") != 0 ||
        bytes.compare(bytes.size() - 2, 2, "\xff\xd9") != 0) {
        return std::nullopt;
    }
    tjhandle decoder = tjInitDecompress();
    const auto* encoded = reinterpret_cast<const unsigned char*>(bytes.data());
    DecodedPicture picture;
    int subsampling = 0;
    int colours = 0;
    // A header that fails to read leaves decoded false, so no pixels are allocated and the decode
    // is skipped.
    bool decoded = tjDecompressHeader3(decoder, encoded, bytes.size(), &picture.width,
                                       &picture.height, &subsampling, &colours) == 0;
    if (decoded) {
        picture.pixels.resize(static_cast<std::size_t>(picture.width) * picture.height * 4);
        // A warning too (a picture cut short, say) counts as a failure.
        decoded =
            tjDecompress2(decoder, encoded, bytes.size(), picture.pixels.data(), picture.width, 0,
                          picture.height, TJPF_BGRX, TJFLAG_STOPONWARNING) == 0;
    }
    tjDestroy(decoder);
    return decoded ? std::optional<DecodedPicture>(std::move(picture)) : std::nullopt;
}
