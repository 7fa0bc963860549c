#include "analysis/background.h"

#include <cstring>
#include <initializer_list>

#include "analysis/divisor.h"
#include "analysis/frame_store.h"
#include "analysis/hand_filters.h"
#include "analysis/kernel_targets.h"

std::uint32_t filterDivisor = 4;

// Pixels are handled as 32-bit words, blue in the low byte.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "pixel words are little-endian");
static_assert(kBlue == 0 && kGreen == 1 && kRed == 2 && kUnused == 3, "pixel byte order");

namespace {

constexpr std::uint32_t kColourBytes = 0x00FFFFFFu;
// The same byte in blue, green and red.
constexpr std::uint32_t kGreyTriple = 0x00010101u;
// Pixels per block of the filter; a multiple of every vector width.
constexpr int kFilterBlock = 64;
static_assert(kFramePixels % kFilterBlock == 0, "the frame splits into whole blocks");

std::uint32_t loadPixel(const std::uint8_t* picture, int p) {
    std::uint32_t pixel;
    std::memcpy(&pixel, picture + p * kBytesPerPixel, sizeof pixel);
    return pixel;
}

void storePixel(std::uint8_t* picture, int p, std::uint32_t pixel) {
    std::memcpy(picture + p * kBytesPerPixel, &pixel, sizeof pixel);
}

// The filter's two quotients for one divisor d, (256 x) / d of a grey value
// x and a / d of an accumulator value a: both a shift when d is a power of
// two, otherwise a small multiply for the grey value and the reciprocal for
// the accumulator.
struct ShiftQuotients {
    ShiftDivision divide;

    std::uint32_t ofGrey(std::uint32_t grey) const { return divide(grey << 8); }
    std::uint32_t ofAccumulator(std::uint32_t a) const { return divide(a); }
};

struct ReciprocalQuotients {
    GreyShareDivision divideGrey;
    ReciprocalDivision divideAccumulator;

    std::uint32_t ofGrey(std::uint32_t grey) const { return divideGrey(grey); }
    std::uint32_t ofAccumulator(std::uint32_t a) const { return divideAccumulator(a); }
};

// 8.8 fixed point, a' = a + (256 x) / d - a / d. The two quotients are taken
// separately so that the unsigned difference of scene and state is never
// divided. The vectoriser turns straight loops over whole words into wide
// code, but stores word by word into accumulators whose word 3 is left out;
// so a block of pixels is filtered in three loops: copy words 0 and 3 out,
// filter, and write all four words back, word 3 as it was read.
template <typename Quotients>
inline __attribute__((always_inline)) void filterBlock(int first, Quotients quotients) {
    std::uint32_t* acc = accumulators + first * kAccumulatorWords;
    std::uint32_t state[kFilterBlock];
    std::uint32_t kept[kFilterBlock];
    for (int i = 0; i < kFilterBlock; ++i) {
        state[i] = acc[i * kAccumulatorWords];
        kept[i] = acc[i * kAccumulatorWords + 3];
    }
    for (int i = 0; i < kFilterBlock; ++i) {
        const int p = first + i;
        const std::uint32_t grey = loadPixel(greyImage, p) & 0xFFu;
        const std::uint32_t next =
            state[i] + quotients.ofGrey(grey) - quotients.ofAccumulator(state[i]);
        state[i] = next;
        const std::uint32_t shown = (next >> 8) & 0xFFu;
        storePixel(backgroundImage, p,
                   (loadPixel(backgroundImage, p) & ~kColourBytes) | shown * kGreyTriple);
    }
    for (int i = 0; i < kFilterBlock; ++i) {
        acc[i * kAccumulatorWords] = state[i];
        acc[i * kAccumulatorWords + 1] = state[i];
        acc[i * kAccumulatorWords + 2] = state[i];
        acc[i * kAccumulatorWords + 3] = kept[i];
    }
}

BRELK_FRAME_KERNEL void filterByShift(ShiftQuotients quotients) {
    for (int first = 0; first < kFramePixels; first += kFilterBlock) {
        filterBlock(first, quotients);
    }
}

BRELK_FRAME_KERNEL void filterByReciprocal(ReciprocalQuotients quotients) {
    for (int first = 0; first < kFramePixels; first += kFilterBlock) {
        filterBlock(first, quotients);
    }
}

}  // namespace

BRELK_FRAME_KERNEL void toGrey() {
    for (int p = 0; p < kFramePixels; ++p) {
        const std::uint32_t pixel = loadPixel(rawImage, p);
        const std::uint32_t blueAndRed = pixel & 0x00FF00FFu;
        const std::uint32_t green = (pixel >> 8) & 0xFFu;
        // Rec. 601 luma weights scaled to 256, 28 blue + 151 green + 77 red,
        // summed in bits 16 to 31. One multiply weighs blue and red at once:
        // blue times 28 << 16 and red (at bit 16) times 77 land there, blue
        // times 77 stays below bit 16, too small to carry, and red times
        // 28 << 16 falls off the word. The weights add up to 256, so the sum
        // stays below 2^16 and its high byte, bits 24 to 31, is the grey value.
        const std::uint32_t weighted = blueAndRed * (77u | 28u << 16) + green * (151u << 16);
        storePixel(greyImage, p, (weighted >> 24) * kGreyTriple);
    }
}

void settleBackgroundAtGrey() {
    for (int p = 0; p < kFramePixels; ++p) {
        const std::uint32_t grey = loadPixel(greyImage, p) & 0xFFu;
        std::uint32_t* acc = accumulators + p * kAccumulatorWords;
        acc[0] = acc[1] = acc[2] = grey << 8;
        storePixel(backgroundImage, p,
                   (loadPixel(backgroundImage, p) & ~kColourBytes) | grey * kGreyTriple);
    }
}

bool canRun(FilterForm form) {
    switch (form) {
        case FilterForm::Plain:
            return true;
        case FilterForm::Avx2:
#ifdef BRELK_AVX2_FILTER
            return __builtin_cpu_supports("avx2");
#else
            return false;
#endif
        case FilterForm::Avx512:
#ifdef BRELK_AVX512_FILTER
            return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
#else
            return false;
#endif
    }
    return false;
}

FilterForm chosenFilterForm() {
    for (FilterForm form : {FilterForm::Avx512, FilterForm::Avx2}) {
        if (canRun(form)) {
            return form;
        }
    }
    return FilterForm::Plain;
}

void updateBackgroundIn([[maybe_unused]] FilterForm form) {
    // A typed filter value of 0 would divide by zero; it filters like 1.
    const std::uint32_t divisor = filterDivisor == 0 ? 1 : filterDivisor;
#ifdef BRELK_AVX2_FILTER
    if (form == FilterForm::Avx2) {
        filterInAvx2(divisor);
        return;
    }
#endif
#ifdef BRELK_AVX512_FILTER
    if (form == FilterForm::Avx512) {
        filterInAvx512(divisor);
        return;
    }
#endif
    if (isPowerOfTwo(divisor)) {
        filterByShift({shiftDivisionBy(divisor)});
    } else {
        filterByReciprocal({greyShareDivisionBy(divisor), reciprocalDivisionBy(divisor)});
    }
}

void updateBackground() {
    // The processor does not change while the program runs, so its features
    // are asked once, not on every tick.
    static const FilterForm chosen = chosenFilterForm();
    updateBackgroundIn(chosen);
}
