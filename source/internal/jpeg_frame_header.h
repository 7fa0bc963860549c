#pragma once

// Reading a JPEG picture's size from its frame header, which comes before
// its data, so that an oversized picture is refused before it is decoded.
// Free of GStreamer: it reads bytes a camera sent, and the fuzzer reads it.

#include <cstddef>
#include <cstdint>

namespace frame_source {

// The size a JPEG picture declares in its frame header; false when its
// first bytes hold none.
bool jpegDeclaredSize(const std::uint8_t* data, std::size_t size, int* width, int* height);

}  // namespace frame_source
