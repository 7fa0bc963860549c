#include <immintrin.h>

#include <type_traits>

#include "analysis/divisor.h"
#include "analysis/frame_store.h"
#include "analysis/hand_filters.h"

#define BRELK_AVX2 __attribute__((target("avx2")))

namespace {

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

// a / d by the 33-bit reciprocal, with its correction, or by the 32-bit one.
template <typename Division>
struct Avx2ReciprocalQuotients {
    Avx2GreyShare ofGrey;
    __m256i multiplier;
    __m128i shift;

    BRELK_AVX2 Avx2ReciprocalQuotients(GreyShareDivision divideGrey, Division divideAccumulator)
        : ofGrey(divideGrey),
          multiplier(_mm256_set1_epi32(static_cast<int>(divideAccumulator.multiplier))),
          shift(_mm_cvtsi32_si128(static_cast<int>(divideAccumulator.shift))) {}

    BRELK_AVX2 __m256i ofAccumulator(__m256i a) const {
        const __m256i high = highWordsOfProducts(a, multiplier);
        if constexpr (std::is_same_v<Division, ShortReciprocalDivision>) {
            return _mm256_srl_epi32(high, shift);
        } else {
            const __m256i halfGap = _mm256_srli_epi32(_mm256_sub_epi32(a, high), 1);
            return _mm256_srl_epi32(_mm256_add_epi32(high, halfGap), shift);
        }
    }
};

BRELK_AVX2 __m256i loadVector(const void* from) {
    return _mm256_loadu_si256(static_cast<const __m256i*>(from));
}

BRELK_AVX2 void storeVector(void* to, __m256i vector) {
    _mm256_storeu_si256(static_cast<__m256i*>(to), vector);
}

BRELK_AVX2 Avx2ShiftQuotients quotientsFor(std::uint32_t, ShiftDivision divide) {
    return Avx2ShiftQuotients(divide);
}

template <typename Division>
BRELK_AVX2 Avx2ReciprocalQuotients<Division> quotientsFor(std::uint32_t divisor, Division divide) {
    return {greyShareDivisionBy(divisor), divide};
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
    const __m256i unusedByte = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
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

// The frame filter for each kind of division, built for the vector unit.
struct Avx2FrameFilter {
    std::uint32_t divisor;

    template <typename Division>
    BRELK_AVX2 void operator()(Division divide) const {
        filterFrameByAvx2(quotientsFor(divisor, divide));
    }
};

}  // namespace

BRELK_AVX2 void filterInAvx2(std::uint32_t divisor) {
    withVectorDivisionBy(divisor, Avx2FrameFilter{divisor});
}
