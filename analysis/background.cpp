#include "analysis/background.h"

#include "analysis/frame_store.h"

std::uint32_t filterDivisor = 4;

void toGrey() {
    for (int p = 0; p < kFramePixels; ++p) {
        const std::uint8_t* src = rawImage + p * kBytesPerPixel;
        std::uint8_t* dst = greyImage + p * kBytesPerPixel;
        // Rec. 601 luma weights scaled to 256; they add up to 256, so the
        // shifted sum stays within a byte.
        const std::uint32_t grey = (77u * src[kRed] + 151u * src[kGreen] + 28u * src[kBlue]) >> 8;
        dst[kBlue] = static_cast<std::uint8_t>(grey);
        dst[kGreen] = static_cast<std::uint8_t>(grey);
        dst[kRed] = static_cast<std::uint8_t>(grey);
        dst[kUnused] = 0;
    }
}

void updateBackground() {
    // A typed filter value of 0 would divide by zero; it filters like 1.
    const std::uint32_t divisor = filterDivisor == 0 ? 1 : filterDivisor;
    for (int p = 0; p < kFramePixels; ++p) {
        const std::uint32_t grey = greyImage[p * kBytesPerPixel];
        std::uint32_t* acc = accumulators + p * kAccumulatorWords;
        // 8.8 fixed point. The two quotients are taken separately so that the
        // unsigned difference of scene and state is never divided.
        const std::uint32_t next = acc[0] + (grey << 8) / divisor - acc[0] / divisor;
        acc[0] = next;
        acc[1] = next;
        acc[2] = next;
        std::uint8_t* dst = backgroundImage + p * kBytesPerPixel;
        const auto shown = static_cast<std::uint8_t>(next >> 8);
        dst[kBlue] = shown;
        dst[kGreen] = shown;
        dst[kRed] = shown;
    }
}
