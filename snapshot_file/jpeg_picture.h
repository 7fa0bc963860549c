#pragma once

// Pictures as baseline JPEG (JFIF, 4:2:0), encoded by libjpeg-turbo, for
// files and for anything else that sends a picture on.

#include <cstddef>
#include <cstdint>
#include <system_error>
#include <vector>

// Encodes a picture of 32-bit pixels (blue, green, red, unused; top row
// first, rows `rowBytes` apart) at `quality` (1 to 100) into `bytes`.
// std::errc::invalid_argument for an empty picture or a quality outside
// that range, std::errc::value_too_large for one wider or higher than JPEG
// holds (65500 pixels), std::errc::not_enough_memory when the encoder
// fails otherwise; `bytes` is then left as it was.
std::error_code encodeJpeg(const std::uint8_t* topRow, int width, int height,
                           std::ptrdiff_t rowBytes, int quality, std::vector<std::uint8_t>* bytes);
