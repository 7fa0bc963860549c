#pragma once

// Reading back a JPEG a program or a test wrote: whether it is one, its
// size and its pixels. Decoded with libjpeg-turbo's own decoder.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct DecodedPicture {
    int width = 0;
    int height = 0;
    // Blue, green, red and one unused byte a pixel, top row first.
    std::vector<std::uint8_t> pixels;

    const std::uint8_t* at(int column, int row) const {
        return pixels.data() + (static_cast<std::size_t>(row) * width + column) * 4;
    }
};

// Empty unless `bytes` is a whole JPEG: the start and end markers around a
// picture that decodes without a warning.
std::optional<DecodedPicture> decodedJpeg(const std::string& bytes);
