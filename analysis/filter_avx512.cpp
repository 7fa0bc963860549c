#include <immintrin.h>

#include <type_traits>

#include "analysis/divisor.h"
#include "analysis/frame_store.h"
#include "analysis/hand_filters.h"

#define BRELK_AVX512 __attribute__((target("avx512f,avx512bw")))

namespace {

// The filter in AVX-512, sixteen pixels at a time: one vector each of grey
// and background pixels and four of accumulators, four pixels to a vector.
// Word 0 of each pixel is gathered by two-source permutes, filtered once,
// and spread back by permutes whose mask keeps word 3 as it was; a masked
// byte shuffle writes the shown value and keeps byte 3. That is six
// permutes, a blend and a shuffle for sixteen pixels, none through memory.
constexpr int kAvx512Pixels = 16;
constexpr int kVectorWords = 16;
constexpr int kPixelsPerVector = kVectorWords / kAccumulatorWords;
static_assert(kFramePixels % kAvx512Pixels == 0, "the frame splits into whole vectors");

// Words 0 to 2 of each pixel in a vector of accumulators.
constexpr __mmask16 kUsedWords = 0x7777;
// Bytes 0 to 2 of each pixel in a vector of pixels.
constexpr __mmask64 kColourBytes = 0x7777777777777777ull;

struct Avx512ShiftQuotients {
    __m128i shift;

    BRELK_AVX512 explicit Avx512ShiftQuotients(ShiftDivision divide)
        : shift(_mm_cvtsi32_si128(static_cast<int>(divide.shift))) {}

    BRELK_AVX512 __m512i ofGrey(__m512i grey) const {
        return _mm512_srl_epi32(_mm512_slli_epi32(grey, 8), shift);
    }
    BRELK_AVX512 __m512i ofAccumulator(__m512i a) const { return _mm512_srl_epi32(a, shift); }
};

// (256 x) / d by the small multiply, for both kinds of reciprocal.
struct Avx512GreyShare {
    __m512i multiplier;
    __m128i shift;

    BRELK_AVX512 explicit Avx512GreyShare(GreyShareDivision divide)
        : multiplier(_mm512_set1_epi32(static_cast<int>(divide.multiplier))),
          shift(_mm_cvtsi32_si128(static_cast<int>(divide.shift))) {}

    BRELK_AVX512 __m512i operator()(__m512i grey) const {
        return _mm512_srl_epi32(_mm512_mullo_epi32(grey, multiplier), shift);
    }
};

// The high words of the products of all sixteen words with one multiplier:
// the widening multiply takes the even words, the odd ones are shifted down
// to be multiplied, and the two sets of high halves are put together.
BRELK_AVX512 __m512i highWordsOfProducts(__m512i a, __m512i multiplier) {
    const __m512i even = _mm512_mul_epu32(a, multiplier);
    const __m512i odd = _mm512_mul_epu32(_mm512_srli_epi64(a, 32), multiplier);
    return _mm512_mask_blend_epi32(0xAAAA, _mm512_srli_epi64(even, 32), odd);
}

// a / d by the 33-bit reciprocal, with its correction, or by the 32-bit one.
template <typename Division>
struct Avx512ReciprocalQuotients {
    Avx512GreyShare ofGrey;
    __m512i multiplier;
    __m128i shift;

    BRELK_AVX512 Avx512ReciprocalQuotients(GreyShareDivision divideGrey, Division divideAccumulator)
        : ofGrey(divideGrey),
          multiplier(_mm512_set1_epi32(static_cast<int>(divideAccumulator.multiplier))),
          shift(_mm_cvtsi32_si128(static_cast<int>(divideAccumulator.shift))) {}

    BRELK_AVX512 __m512i ofAccumulator(__m512i a) const {
        const __m512i high = highWordsOfProducts(a, multiplier);
        if constexpr (std::is_same_v<Division, ShortReciprocalDivision>) {
            return _mm512_srl_epi32(high, shift);
        } else {
            const __m512i halfGap = _mm512_srli_epi32(_mm512_sub_epi32(a, high), 1);
            return _mm512_srl_epi32(_mm512_add_epi32(high, halfGap), shift);
        }
    }
};

BRELK_AVX512 __m512i loadVector(const void* from) {
    return _mm512_loadu_si512(from);
}

BRELK_AVX512 void storeVector(void* to, __m512i vector) {
    _mm512_storeu_si512(to, vector);
}

// Places 4j to 4j + 3 of the filtered values, pixel order, as words 0 to 2
// of the four pixels of accumulator vector j.
BRELK_AVX512 __m512i spreadIndices(int vector) {
    const int p = kPixelsPerVector * vector;
    return _mm512_setr_epi32(p, p, p, 0, p + 1, p + 1, p + 1, 0, p + 2, p + 2, p + 2, 0, p + 3,
                             p + 3, p + 3, 0);
}

BRELK_AVX512 Avx512ShiftQuotients quotientsFor(std::uint32_t, ShiftDivision divide) {
    return Avx512ShiftQuotients(divide);
}

template <typename Division>
BRELK_AVX512 Avx512ReciprocalQuotients<Division> quotientsFor(std::uint32_t divisor,
                                                              Division divide) {
    return {greyShareDivisionBy(divisor), divide};
}

template <typename Quotients>
BRELK_AVX512 void filterFrameByAvx512(Quotients quotients) {
    // Word 0 of each of the eight pixels of two vectors: into the low half
    // for the first pair, into the high half for the second.
    const __m512i lowGather =
        _mm512_setr_epi32(0, 4, 8, 12, 16, 20, 24, 28, 0, 0, 0, 0, 0, 0, 0, 0);
    const __m512i highGather =
        _mm512_setr_epi32(0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 8, 12, 16, 20, 24, 28);
    const __m512i spread0 = spreadIndices(0);
    const __m512i spread1 = spreadIndices(1);
    const __m512i spread2 = spreadIndices(2);
    const __m512i spread3 = spreadIndices(3);
    // Byte 1 of each word, the shown grey value, into bytes 0 to 2; the mask
    // leaves byte 3.
    const __m512i shownBytes = _mm512_broadcast_i32x4(
        _mm_setr_epi8(1, 1, 1, -1, 5, 5, 5, -1, 9, 9, 9, -1, 13, 13, 13, -1));
    const __m512i greyByte = _mm512_set1_epi32(0xFF);
    for (int first = 0; first < kFramePixels; first += kAvx512Pixels) {
        std::uint32_t* acc = accumulators + first * kAccumulatorWords;
        const __m512i a0 = loadVector(acc);
        const __m512i a1 = loadVector(acc + kVectorWords);
        const __m512i a2 = loadVector(acc + 2 * kVectorWords);
        const __m512i a3 = loadVector(acc + 3 * kVectorWords);
        const __m512i state =
            _mm512_mask_blend_epi32(0xFF00, _mm512_permutex2var_epi32(a0, lowGather, a1),
                                    _mm512_permutex2var_epi32(a2, highGather, a3));
        const __m512i grey =
            _mm512_and_si512(loadVector(greyImage + first * kBytesPerPixel), greyByte);
        const __m512i next = _mm512_sub_epi32(_mm512_add_epi32(state, quotients.ofGrey(grey)),
                                              quotients.ofAccumulator(state));

        storeVector(acc, _mm512_mask_permutexvar_epi32(a0, kUsedWords, spread0, next));
        storeVector(acc + kVectorWords,
                    _mm512_mask_permutexvar_epi32(a1, kUsedWords, spread1, next));
        storeVector(acc + 2 * kVectorWords,
                    _mm512_mask_permutexvar_epi32(a2, kUsedWords, spread2, next));
        storeVector(acc + 3 * kVectorWords,
                    _mm512_mask_permutexvar_epi32(a3, kUsedWords, spread3, next));

        std::uint8_t* background = backgroundImage + first * kBytesPerPixel;
        storeVector(background, _mm512_mask_shuffle_epi8(loadVector(background), kColourBytes, next,
                                                         shownBytes));
    }
}

// The frame filter for each kind of division, built for the vector unit.
struct Avx512FrameFilter {
    std::uint32_t divisor;

    template <typename Division>
    BRELK_AVX512 void operator()(Division divide) const {
        filterFrameByAvx512(quotientsFor(divisor, divide));
    }
};

}  // namespace

BRELK_AVX512 void filterInAvx512(std::uint32_t divisor) {
    withVectorDivisionBy(divisor, Avx512FrameFilter{divisor});
}
