#include "analysis/background.h"

#include <cstring>

#ifdef BRELK_AVX2_FILTER
#include <immintrin.h>
#endif

#include "analysis/divisor.h"
#include "analysis/frame_store.h"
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

#ifdef BRELK_AVX2_FILTER

#define BRELK_AVX2 __attribute__((target("avx2")))

// The filter by hand in AVX2, eight pixels at a time: one vector each of
// grey and background pixels and four of accumulators, two pixels to a
// vector. The vectorised plain filter copies words 0 and 3 out of a block
// and back with cross-lane permutes, and processors that run those in one
// pipe alone (AMD's Zen 3 among them) spend more time on them than on the
// memory traffic. Here one value per pixel is gathered by blends inside the
// lanes, filtered once, and spread back; two permutes per eight pixels remain.
constexpr int kAvx2Pixels = 8;
constexpr int kVectorWords = 8;
static_assert(kFramePixels % kAvx2Pixels == 0, "the frame splits into whole vectors");

struct Avx2ShiftQuotients {
    __m128i shift;

    BRELK_AVX2 explicit Avx2ShiftQuotients(ShiftDivision divide)
        : shift(_mm_cvtsi32_si128(static_cast<int>(divide.shift))) {}

    BRELK_AVX2 __m256i ofGrey(__m256i grey) const {
        return _mm256_srl_epi32(_mm256_slli_epi32(grey, 8), shift);
    }
    BRELK_AVX2 __m256i ofAccumulator(__m256i a) const { return _mm256_srl_epi32(a, shift); }
};

// (256 x) / d by the small multiply, for both kinds of reciprocal.
struct Avx2GreyShare {
    __m256i multiplier;
    __m128i shift;

    BRELK_AVX2 explicit Avx2GreyShare(GreyShareDivision divide)
        : multiplier(_mm256_set1_epi32(static_cast<int>(divide.multiplier))),
          shift(_mm_cvtsi32_si128(static_cast<int>(divide.shift))) {}

    BRELK_AVX2 __m256i operator()(__m256i grey) const {
        return _mm256_srl_epi32(_mm256_mullo_epi32(grey, multiplier), shift);
    }
};

// The high words of the products of all eight words with one multiplier:
// the widening multiply takes the even words, the odd ones are shifted down
// to be multiplied, and the two sets of high halves are put together.
BRELK_AVX2 __m256i highWordsOfProducts(__m256i a, __m256i multiplier) {
    const __m256i even = _mm256_mul_epu32(a, multiplier);
    const __m256i odd = _mm256_mul_epu32(_mm256_srli_epi64(a, 32), multiplier);
    return _mm256_blend_epi32(_mm256_srli_epi64(even, 32), odd, 0xAA);
}

struct Avx2ReciprocalQuotients {
    Avx2GreyShare ofGrey;
    __m256i multiplier;
    __m128i shift;

    BRELK_AVX2 Avx2ReciprocalQuotients(GreyShareDivision divideGrey,
                                       ReciprocalDivision divideAccumulator)
        : ofGrey(divideGrey),
          multiplier(_mm256_set1_epi32(static_cast<int>(divideAccumulator.multiplier))),
          shift(_mm_cvtsi32_si128(static_cast<int>(divideAccumulator.shift))) {}

    BRELK_AVX2 __m256i ofAccumulator(__m256i a) const {
        const __m256i high = highWordsOfProducts(a, multiplier);
        const __m256i halfGap = _mm256_srli_epi32(_mm256_sub_epi32(a, high), 1);
        return _mm256_srl_epi32(_mm256_add_epi32(high, halfGap), shift);
    }
};

struct Avx2ShortReciprocalQuotients {
    Avx2GreyShare ofGrey;
    __m256i multiplier;
    __m128i shift;

    BRELK_AVX2 Avx2ShortReciprocalQuotients(GreyShareDivision divideGrey,
                                            ShortReciprocalDivision divideAccumulator)
        : ofGrey(divideGrey),
          multiplier(_mm256_set1_epi32(static_cast<int>(divideAccumulator.multiplier))),
          shift(_mm_cvtsi32_si128(static_cast<int>(divideAccumulator.shift))) {}

    BRELK_AVX2 __m256i ofAccumulator(__m256i a) const {
        return _mm256_srl_epi32(highWordsOfProducts(a, multiplier), shift);
    }
};

BRELK_AVX2 __m256i loadVector(const void* from) {
    return _mm256_loadu_si256(static_cast<const __m256i*>(from));
}

BRELK_AVX2 void storeVector(void* to, __m256i vector) {
    _mm256_storeu_si256(static_cast<__m256i*>(to), vector);
}

template <typename Quotients>
BRELK_AVX2 void filterFrameByAvx2(Quotients quotients) {
    // Lane 0 of accumulator vector j holds pixel 2j, lane 1 pixel 2j + 1.
    // The gathered state holds word j of vector j in place j of each lane
    // (pixels 0, 2, 4, 6 in lane 0 and 1, 3, 5, 7 in lane 1): words 0 to 2
    // of a pixel hold the same value, so only vector 3 needs a shuffle.
    const __m256i toStateOrder = _mm256_setr_epi32(0, 2, 4, 6, 1, 3, 5, 7);
    const __m256i toPixelOrder = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
    // Byte 1 of each word, the shown grey value, into bytes 0 to 2; byte 3 zero.
    const __m256i shownBytes =
        _mm256_setr_epi8(1, 1, 1, -1, 5, 5, 5, -1, 9, 9, 9, -1, 13, 13, 13, -1, 1, 1, 1, -1, 5, 5,
                         5, -1, 9, 9, 9, -1, 13, 13, 13, -1);
    const __m256i unusedByte = _mm256_set1_epi32(static_cast<int>(~kColourBytes));
    const __m256i greyByte = _mm256_set1_epi32(0xFF);
    for (int first = 0; first < kFramePixels; first += kAvx2Pixels) {
        std::uint32_t* acc = accumulators + first * kAccumulatorWords;
        const __m256i a0 = loadVector(acc);
        const __m256i a1 = loadVector(acc + kVectorWords);
        const __m256i a2 = loadVector(acc + 2 * kVectorWords);
        const __m256i a3 = loadVector(acc + 3 * kVectorWords);
        const __m256i state =
            _mm256_blend_epi32(_mm256_blend_epi32(a0, a1, 0x22),
                               _mm256_blend_epi32(a2, _mm256_shuffle_epi32(a3, 0x00), 0x88), 0xCC);

        const __m256i grey = _mm256_permutevar8x32_epi32(
            _mm256_and_si256(loadVector(greyImage + first * kBytesPerPixel), greyByte),
            toStateOrder);
        const __m256i next = _mm256_sub_epi32(_mm256_add_epi32(state, quotients.ofGrey(grey)),
                                              quotients.ofAccumulator(state));

        // Words 0 to 2 of each pixel get its new value, word 3 stays.
        storeVector(acc, _mm256_blend_epi32(_mm256_shuffle_epi32(next, 0x00), a0, 0x88));
        storeVector(acc + kVectorWords,
                    _mm256_blend_epi32(_mm256_shuffle_epi32(next, 0x55), a1, 0x88));
        storeVector(acc + 2 * kVectorWords,
                    _mm256_blend_epi32(_mm256_shuffle_epi32(next, 0xAA), a2, 0x88));
        storeVector(acc + 3 * kVectorWords,
                    _mm256_blend_epi32(_mm256_shuffle_epi32(next, 0xFF), a3, 0x88));

        // The shown value back in pixel order, the unused byte as it was.
        std::uint8_t* background = backgroundImage + first * kBytesPerPixel;
        const __m256i shown =
            _mm256_permutevar8x32_epi32(_mm256_shuffle_epi8(next, shownBytes), toPixelOrder);
        storeVector(background, _mm256_blendv_epi8(shown, loadVector(background), unusedByte));
    }
}

BRELK_AVX2 void filterByShiftInAvx2(ShiftDivision divide) {
    filterFrameByAvx2(Avx2ShiftQuotients(divide));
}

BRELK_AVX2 void filterByReciprocalInAvx2(std::uint32_t divisor) {
    if (hasShortReciprocal(divisor)) {
        filterFrameByAvx2(Avx2ShortReciprocalQuotients(greyShareDivisionBy(divisor),
                                                       shortReciprocalDivisionBy(divisor)));
    } else {
        filterFrameByAvx2(
            Avx2ReciprocalQuotients(greyShareDivisionBy(divisor), reciprocalDivisionBy(divisor)));
    }
}

#endif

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

// The hand-written filter takes the place of the x86-64-v3 build of the
// plain one: it runs where the processor has AVX2, unless the x86-64-v4 build
// is there and the processor has that level's AVX-512, whose two-source
// permutes make the plain filter's copies cheap. The loader binds only the
// built clones; this asks the processor itself.
bool backgroundFilterInAvx2() {
#ifdef BRELK_AVX2_FILTER
#ifdef BRELK_AVX512_KERNELS
    if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
        __builtin_cpu_supports("avx512cd") && __builtin_cpu_supports("avx512dq") &&
        __builtin_cpu_supports("avx512vl")) {
        return false;
    }
#endif
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

void updateBackground() {
    // A typed filter value of 0 would divide by zero; it filters like 1.
    const std::uint32_t divisor = filterDivisor == 0 ? 1 : filterDivisor;
#ifdef BRELK_AVX2_FILTER
    if (backgroundFilterInAvx2()) {
        if (isPowerOfTwo(divisor)) {
            filterByShiftInAvx2(shiftDivisionBy(divisor));
        } else {
            filterByReciprocalInAvx2(divisor);
        }
        return;
    }
#endif
    if (isPowerOfTwo(divisor)) {
        filterByShift({shiftDivisionBy(divisor)});
    } else {
        filterByReciprocal({greyShareDivisionBy(divisor), reciprocalDivisionBy(divisor)});
    }
}
