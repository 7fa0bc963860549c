#pragma once

#include <cstdint>

// The background filter written by hand for two vector units of x86-64,
// beside the plain loops that the compiler vectorises. Each takes any
// divisor from 1 up and leaves the accumulators and backgroundImage exactly
// as the plain loops do; it may run only where the processor has its
// instructions.
void filterInAvx2(std::uint32_t divisor);
void filterInAvx512(std::uint32_t divisor);
