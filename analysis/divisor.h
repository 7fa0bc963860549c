#pragma once

#include <cstdint>

// Unsigned 32-bit division n / d, exact for every n, by a divisor d that stays
// the same for a whole frame: the divide instruction is replaced by a shift or
// by a multiplication with a precomputed reciprocal.

constexpr bool isPowerOfTwo(std::uint32_t d) {
    return d != 0 && (d & (d - 1)) == 0;
}

// floor(log2 d) for d >= 1.
constexpr std::uint32_t floorLog2(std::uint32_t d) {
    std::uint32_t log = 0;
    while (d >>= 1) {
        ++log;
    }
    return log;
}

// d = 2^shift.
struct ShiftDivision {
    std::uint32_t shift;

    std::uint32_t operator()(std::uint32_t n) const { return n >> shift; }
};

constexpr ShiftDivision shiftDivisionBy(std::uint32_t powerOfTwo) {
    return {floorLog2(powerOfTwo)};
}

// Any d >= 3 that is not a power of two, after Granlund and Montgomery,
// "Division by invariant integers using multiplication" (1994), figure 4.1.
// With l = ceil(log2 d), the reciprocal 2^(32+l) / d rounded up is a 33-bit
// number 2^32 + m. Rounding up adds less than 2^l / d to it, and times
// n < 2^32 that is less than 1/d after the division by 2^(32+l): too little
// to lift n / d past the next integer, so
// floor(n * (2^32 + m) / 2^(32+l)) = floor(n / d) for every n.
// n * (2^32 + m) / 2^32 = n + t with t the high word of m * n, so the
// quotient is (n + t) >> l; it is taken as (t + ((n - t) >> 1)) >> (l - 1),
// which is the same and cannot overflow, since t <= n.
struct ReciprocalDivision {
    std::uint32_t multiplier;  // m
    std::uint32_t shift;       // l - 1

    std::uint32_t operator()(std::uint32_t n) const {
        const auto t =
            static_cast<std::uint32_t>((static_cast<std::uint64_t>(n) * multiplier) >> 32);
        return (t + ((n - t) >> 1)) >> shift;
    }
};

// m = floor(2^32 * (2^l - d) / d) + 1, which lies below 2^32 because
// 2^l - d < d. The divide here runs once per frame, not once per pixel.
constexpr ReciprocalDivision reciprocalDivisionBy(std::uint32_t d) {
    const std::uint32_t l = floorLog2(d) + 1;
    const std::uint64_t gap = (std::uint64_t{1} << l) - d;
    return {static_cast<std::uint32_t>((gap << 32) / d + 1), l - 1};
}

// Many divisors get by with a 32-bit reciprocal and no correction. With
// 2^k < d < 2^(k+1), take M = floor(2^(32+k) / d) + 1, below 2^32 since
// d > 2^k, and its excess e = M d - 2^(32+k). Then
// n M / 2^(32+k) = n / d + n e / (d 2^(32+k)), and when e <= 2^k the second
// term stays below 1/d for every n < 2^32, too little to pass the next
// integer: floor(n / d) is the high word of M n shifted right by k. Other
// divisors need the 33-bit reciprocal above.
struct ShortReciprocalDivision {
    std::uint32_t multiplier;  // M
    std::uint32_t shift;       // k
};

constexpr ShortReciprocalDivision shortReciprocalDivisionBy(std::uint32_t d) {
    const std::uint32_t k = floorLog2(d);
    return {static_cast<std::uint32_t>((std::uint64_t{1} << (32 + k)) / d + 1), k};
}

// For a d >= 3 that is not a power of two.
constexpr bool hasShortReciprocal(std::uint32_t d) {
    const ShortReciprocalDivision division = shortReciprocalDivisionBy(d);
    const std::uint64_t excess =
        std::uint64_t{division.multiplier} * d - (std::uint64_t{1} << (32 + division.shift));
    return excess <= (std::uint64_t{1} << division.shift);
}

// Calls filter(division) with the cheapest exact division by d >= 1 that a
// vector unit with a high-word multiply has: a shift for a power of two,
// the 32-bit reciprocal where it is exact, the 33-bit one otherwise.
template <typename Filter>
void withVectorDivisionBy(std::uint32_t d, Filter&& filter) {
    if (isPowerOfTwo(d)) {
        filter(shiftDivisionBy(d));
    } else if (hasShortReciprocal(d)) {
        filter(shortReciprocalDivisionBy(d));
    } else {
        filter(reciprocalDivisionBy(d));
    }
}

// (256 x) / d for a grey value x <= 255 and any d >= 1, with one small
// multiply. Take 2^s as the smallest power of two above 255 d and
// K = 256 * 2^s / d rounded up: K overshoots 256 * 2^s / d by less than 1, so
// x * K / 2^s overshoots 256 x / d by less than 255 / 2^s < 1 / d, too little
// to reach the next integer. K stays below 2^17, x * K below 2^26.
struct GreyShareDivision {
    std::uint32_t multiplier;  // K
    std::uint32_t shift;       // s

    std::uint32_t operator()(std::uint32_t grey) const { return (grey * multiplier) >> shift; }
};

constexpr std::uint32_t kLargestScaledGrey = 255 * 256;

constexpr GreyShareDivision greyShareDivisionBy(std::uint32_t d) {
    if (d > kLargestScaledGrey) {
        return {0, 0};  // 256 x < d for every grey value
    }
    const std::uint32_t s = floorLog2(255 * d) + 1;
    return {static_cast<std::uint32_t>(((std::uint64_t{256} << s) + d - 1) / d), s};
}
