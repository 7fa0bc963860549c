/*
 * Moves, with an XOR by a run-time zero, the same bytes the frame kernels read and write, so
 * timing these gives the memory traffic's cost with no arithmetic. Each function walks the buffers
 * in its kernel's order, pixel by pixel.
 */
#include "bench/memory_floor.h"

#include <cstring>

#include "analysis/band.h"
#include "analysis/frame_store.h"
#include "analysis/kernel_targets.h"

namespace {

// memcpy reads four bytes at any alignment without breaking aliasing rules.
std::uint32_t loadWord(const std::uint8_t* bytes) {
    std::uint32_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

void storeWord(std::uint8_t* bytes, std::uint32_t word) {
    std::memcpy(bytes, &word, sizeof word);
}

}  // namespace

BRELK_FRAME_KERNEL void moveGreyBytes(std::uint32_t zero) {
    for (int p = 0; p < kFramePixels; ++p) {
        storeWord(greyImage + p * kBytesPerPixel, loadWord(rawImage + p * kBytesPerPixel) ^ zero);
    }
}

BRELK_FRAME_KERNEL void moveBackgroundBytes(std::uint32_t zero) {
    for (int p = 0; p < kFramePixels; ++p) {
        // Each pixel owns kAccumulatorWords consecutive words; XOR with zero reads and rewrites
        // each in place.
        std::uint32_t* acc = accumulators + p * kAccumulatorWords;
        for (int word = 0; word < kAccumulatorWords; ++word) {
            acc[word] ^= zero;
        }
        storeWord(backgroundImage + p * kBytesPerPixel,
                  loadWord(greyImage + p * kBytesPerPixel) ^ zero);
    }
}

BRELK_FRAME_KERNEL std::uint32_t moveBandBytes(std::uint32_t zero) {
    std::uint32_t seen = zero;
    // Band indices run from kBandTop to bandBottom inclusive, and index i lies in memory row
    // kFrameHeight - i, counted up from the bottom.
    for (int i = kBandTop; i <= bandBottom; ++i) {
        const int rowStart = (kFrameHeight - i) * kRowBytes;
        for (int offset = 0; offset < kRowBytes; offset += kBytesPerPixel) {
            // Folding every load into the returned value keeps each read needed.
            seen |= loadWord(greyImage + rowStart + offset) ^
                    loadWord(backgroundImage + rowStart + offset);
        }
    }
    return seen;
}
