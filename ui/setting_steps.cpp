/*
 * Applies one spin-arrow step to the threshold and the filter, clamping at the ends of the int
 * range instead of overflowing.
 */
#include "ui/setting_steps.h"

#include <climits>

namespace {

constexpr int kUpperArrow = -1;
constexpr int kLowerArrow = 1;

// A typed value can lie anywhere in the int range; the steps stop at its ends.
int saturatingAdd(int value, int step) {
    if (step > 0 && value > INT_MAX - step) {
        return INT_MAX;
    }
    if (step < 0 && value < INT_MIN - step) {
        return INT_MIN;
    }
    return value + step;
}

int saturatingDouble(int value) {
    // Only the negative end needs a guard, since doubling happens only below kLargestFilter.
    if (value < INT_MIN / 2) {
        return INT_MIN;
    }
    return value * 2;
}

}  // namespace

int thresholdAfterStep(int threshold, int delta) {
    if (delta == kLowerArrow) {
        threshold = saturatingAdd(threshold, -kThresholdStep);
    }
    // The floor comes after the lower step and before the upper: a typed 3000 with the upper arrow
    // gives 5000 then 6000, and 5500 with the lower arrow gives 4500, lifted to 5000.
    if (threshold < kLowestThreshold) {
        threshold = kLowestThreshold;
    }
    if (delta == kUpperArrow) {
        threshold = saturatingAdd(threshold, kThresholdStep);
    }
    return threshold;
}

int filterAfterStep(int filter, int delta) {
    // 1 stays 1 on the lower arrow, 64 stays 64 on the upper, but a typed 48 doubles to 96 as it
    // is below 64; a typed 0 stays 0.
    if (delta == kLowerArrow && filter >= 2) {
        filter /= 2;
    }
    if (delta == kUpperArrow && filter < kLargestFilter) {
        filter = saturatingDouble(filter);
    }
    return filter;
}
