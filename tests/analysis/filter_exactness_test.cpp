/*
 * Checks that each available form of the background filter gives exactly a + 256 * x / d - a / d
 * in wrapping 32-bit arithmetic, for every grey value x and for accumulator values a across the
 * whole 32-bit range, under a list of divisors d. accumulatorSpread builds the values and pads
 * them to whole frames. Each frame pairs kValuesPerCall of them with all 256 greys through
 * loadFrame, runs updateBackgroundIn, and Findings compares the result pixel by pixel.
 * filterDivisor is shared global state: it is set before the calls and put back to 4 at the end of
 * each test that is not skipped.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "analysis/background.h"
#include "analysis/frame_store.h"

namespace {

constexpr int kGreyValues = 256;
// Each call of the filter checks this many accumulator values, each with every grey value.
constexpr int kValuesPerCall = kFramePixels / kGreyValues;
// Largest uint32 value, the top of the accumulator range.
constexpr std::uint32_t kLargest = 0xFFFFFFFFu;
constexpr int kEdgeWidth = 4096;
constexpr int kSpreadSteps = 2048;

// Reference result in uint32 arithmetic. 256 * x is at most 65280 and cannot overflow, but the sum
// may wrap modulo 2^32, and the filter forms must wrap the same way. Example: a = 1000, x = 200, d
// = 4 gives 1000 + 12800 - 250 = 13550.
std::uint32_t plainFilter(std::uint32_t a, std::uint32_t x, std::uint32_t d) {
    return a + (256 * x) / d - a / d;
}

// Accumulator values over the whole 32-bit range: both edges densely, and
// next to multiples of the divisor across the range, where a quotient steps.
std::vector<std::uint32_t> accumulatorSpread(std::uint32_t d) {
    std::vector<std::uint32_t> values;
    // The kEdgeWidth smallest and largest values, where a sum that wraps or a quotient of zero
    // shows up first.
    for (std::uint32_t a = 0; a < kEdgeWidth; ++a) {
        values.push_back(a);
        values.push_back(kLargest - a);
    }
    // Worked in 64 bits so that largestQuotient * step cannot overflow before the division by
    // kSpreadSteps.
    const std::uint64_t largestQuotient = kLargest / d;
    for (int step = 0; step <= kSpreadSteps; ++step) {
        // Multiples of d from 0 to largestQuotient * d, which is at most kLargest. For d = 3, step
        // 2048 gives 1431655765 * 3 = 4294967295 = kLargest.
        const std::uint64_t multiple = largestQuotient * step / kSpreadSteps * d;
        for (std::int64_t offset = -1; offset <= 1; ++offset) {
            const std::int64_t a = static_cast<std::int64_t>(multiple) + offset;
            // Drops the -1 next to zero and any +1 past kLargest, as with d = 3 at the last step.
            if (a >= 0 && a <= kLargest) {
                values.push_back(static_cast<std::uint32_t>(a));
            }
        }
    }
    // A fixed seed keeps the padding values, and so any failure, the same on every run.
    std::uint32_t noise = 2463534242u;
    // Pads with xorshift values until every frame loaded holds exactly kValuesPerCall values, so
    // that no pixel reads past the vector.
    while (values.size() % kValuesPerCall != 0) {
        noise ^= noise << 13;
        noise ^= noise >> 17;
        noise ^= noise << 5;
        values.push_back(noise);
    }
    return values;
}

// A pattern that differs from pixel to pixel, so that a filter writing the unused background byte
// is caught.
std::uint8_t keptByte(int p) {
    return static_cast<std::uint8_t>(p * 37 + 11);
}

// Per-pixel word that the filter must leave alone in accumulator word 3.
std::uint32_t keptWord(int p) {
    return 0xC0DE0000u + static_cast<std::uint32_t>(p);
}

// Pixel p carries accumulator value values[first + p / 256] and grey value p % 256.
void loadFrame(const std::vector<std::uint32_t>& values, std::size_t first) {
    for (int p = 0; p < kFramePixels; ++p) {
        std::uint8_t* grey = greyImage + p * kBytesPerPixel;
        grey[kBlue] = grey[kGreen] = grey[kRed] = static_cast<std::uint8_t>(p % kGreyValues);
        grey[kUnused] = 0;
        std::uint32_t* acc = accumulators + p * kAccumulatorWords;
        // Words 0 to 2 start equal; checkFrame expects them still equal afterwards, each holding
        // the filtered value.
        acc[0] = acc[1] = acc[2] = values[first + p / kGreyValues];
        acc[3] = keptWord(p);
        backgroundImage[p * kBytesPerPixel + kUnused] = keptByte(p);
    }
}

// Counts of wrong filter values and of pixels whose other words or bytes are wrong, with the first
// wrong value described for the failure message.
struct Findings {
    long wrongValues = 0;
    long wrongLayout = 0;
    std::int64_t largestDifference = 0;
    std::string firstMismatch;

    void checkFrame(const std::vector<std::uint32_t>& values, std::size_t first, std::uint32_t d) {
        for (int p = 0; p < kFramePixels; ++p) {
            const std::uint32_t a = values[first + p / kGreyValues];
            const std::uint32_t x = p % kGreyValues;
            const std::uint32_t want = plainFilter(a, x, d);
            const std::uint32_t* acc = accumulators + p * kAccumulatorWords;
            if (acc[0] != want) {
                recordWrongValue(a, x, acc[0], want);
            }
            const std::uint8_t* shown = backgroundImage + p * kBytesPerPixel;
            // The shown grey is bits 8 to 15 of the filtered accumulator, truncated to one byte.
            const auto wantShown = static_cast<std::uint8_t>(acc[0] >> 8);
            if (acc[1] != acc[0] || acc[2] != acc[0] || acc[3] != keptWord(p) ||
                shown[kBlue] != wantShown || shown[kGreen] != wantShown ||
                shown[kRed] != wantShown || shown[kUnused] != keptByte(p)) {
                ++wrongLayout;
            }
        }
    }

    // Only the first mismatch is written out. Later ones only raise the count and the largest
    // difference.
    void recordWrongValue(std::uint32_t a, std::uint32_t x, std::uint32_t got, std::uint32_t want) {
        if (wrongValues++ == 0) {
            std::ostringstream text;
            text << "first mismatch: a = " << a << ", x = " << x << " gives " << got
                 << " instead of " << want;
            firstMismatch = text.str();
        }
        // Differences are taken in 64 bits so that got - want neither wraps nor loses its sign
        // before llabs.
        const std::int64_t difference = std::llabs(std::int64_t{got} - std::int64_t{want});
        largestDifference = std::max(largestDifference, difference);
    }
};

const char* nameOf(FilterForm form) {
    switch (form) {
        case FilterForm::Plain:
            return "Plain";
        case FilterForm::Avx2:
            return "Avx2";
        case FilterForm::Avx512:
            return "Avx512";
    }
    return "Unknown";
}

class FilterExactness : public ::testing::TestWithParam<std::tuple<FilterForm, std::uint32_t>> {};

TEST_P(FilterExactness, MatchesThePlainFormulaForEveryGreyValueAndTheWholeAccumulatorRange) {
    const auto [form, d] = GetParam();
    // Forms that the build or the processor lacks are skipped, not failed.
    if (!canRun(form)) {
        GTEST_SKIP() << nameOf(form) << " is not in this build or not on this processor";
    }
    const std::vector<std::uint32_t> values = accumulatorSpread(d);
    // The filter reads its divisor from this global, not from a parameter.
    filterDivisor = d;
    Findings findings;
    for (std::size_t first = 0; first < values.size(); first += kValuesPerCall) {
        loadFrame(values, first);
        updateBackgroundIn(form);
        findings.checkFrame(values, first, d);
    }
    EXPECT_EQ(findings.wrongValues, 0)
        << findings.firstMismatch << "; largest difference " << findings.largestDifference;
    EXPECT_EQ(findings.wrongLayout, 0)
        << "pixels whose words 1 and 2, background bytes or kept word and byte are wrong";
    // Restores the divisor that later tests expect. A skipped test returns before this line, but
    // never changes the divisor.
    filterDivisor = 4;
}

// Divisors include 1, powers of two, values next to 2^16 and 2^31, and the largest values, where
// the quotients are 0 or 1.
INSTANTIATE_TEST_SUITE_P(
    FormsAndDivisors, FilterExactness,
    ::testing::Combine(::testing::Values(FilterForm::Plain, FilterForm::Avx2, FilterForm::Avx512),
                       ::testing::Values(1u, 2u, 3u, 4u, 5u, 7u, 64u, 100u, 65280u, 65281u,
                                         0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFEu, 0xFFFFFFFFu)),
    [](const ::testing::TestParamInfo<std::tuple<FilterForm, std::uint32_t>>& info) {
        std::ostringstream name;
        // Test names such as Avx2Divisor65280, one per form and divisor.
        name << nameOf(std::get<0>(info.param)) << "Divisor" << std::get<1>(info.param);
        return name.str();
    });

}  // namespace
