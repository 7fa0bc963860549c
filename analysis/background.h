#pragma once

#include <cstdint>

// Divisor of the running average; the analysis paint copies the filter
// setting into it, so it may hold any value the user typed.
extern std::uint32_t filterDivisor;

// rawImage -> greyImage.
void toGrey();
// Moves accumulators and backgroundImage a step of 1/filterDivisor toward greyImage.
void updateBackground();
// Whether updateBackground runs its hand-written AVX2 form on this processor,
// for the benchmarks to say which code they timed.
bool backgroundFilterInAvx2();
