#pragma once

#include <cstdint>

// The bytes each kernel must move, moved without computing anything, in the
// kernel's order. `zero` must be 0 and unknown to the compiler, so that the
// loops can be neither dropped nor turned into something else.

// Reads rawImage, writes greyImage.
void moveGreyBytes(std::uint32_t zero);
// Reads greyImage, reads and writes the accumulators in place, writes backgroundImage.
void moveBackgroundBytes(std::uint32_t zero);
// Reads the band rows of greyImage and backgroundImage; returns something of them.
std::uint32_t moveBandBytes(std::uint32_t zero);
