/*
 * Checks the step rules behind the spin arrows, one table row per case: the value before, the
 * delta, and the value expected after. thresholdAfterStep moves by 1000 and lands no lower than
 * 5000; a value already under that is lifted to 5000 or, with kUpper, to 6000. filterAfterStep
 * halves or doubles; for example 5 with kLower gives 2 and 50 with kUpper gives 100, while 100
 * with kUpper stays 100. Rows with deltas other than kUpper and kLower, and rows at INT_MIN and
 * INT_MAX, pin down the outcome where a plain step would leave the int range.
 */
#include "ui/setting_steps.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// kUpper, the delta -1, raises the value (50000 gives 51000); kLower, the delta 1, lowers it.
constexpr int kUpper = -1;
constexpr int kLower = 1;

struct StepCase {
    int before;
    int delta;
    int after;
};

void PrintTo(const StepCase& c, std::ostream* os) {
    *os << c.before << " with delta " << c.delta << " -> " << c.after;
}

class ThresholdStep : public ::testing::TestWithParam<StepCase> {};

TEST_P(ThresholdStep, MovesByAThousandAndNeverBelowFiveThousand) {
    EXPECT_EQ(thresholdAfterStep(GetParam().before, GetParam().delta), GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ThresholdStep,
    ::testing::Values(StepCase{50000, kLower, 49000}, StepCase{50000, kUpper, 51000},
                      StepCase{6000, kLower, 5000}, StepCase{5000, kLower, 5000},
                      StepCase{5000, kUpper, 6000}, StepCase{3000, kLower, 5000},
                      StepCase{3000, kUpper, 6000}, StepCase{3000, 2, 5000},
                      StepCase{3000, 0, 5000}, StepCase{70000, 3, 70000},
                      StepCase{INT_MAX - 10, kUpper, INT_MAX}, StepCase{INT_MIN, kLower, 5000},
                      StepCase{INT_MIN, kUpper, 6000}));

class FilterStep : public ::testing::TestWithParam<StepCase> {};

TEST_P(FilterStep, HalvesAndDoublesWithinTheSpinRange) {
    EXPECT_EQ(filterAfterStep(GetParam().before, GetParam().delta), GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(Cases, FilterStep,
                         ::testing::Values(StepCase{4, kLower, 2}, StepCase{4, kUpper, 8},
                                           StepCase{1, kLower, 1}, StepCase{64, kUpper, 64},
                                           StepCase{32, kUpper, 64}, StepCase{5, kLower, 2},
                                           StepCase{50, kUpper, 100}, StepCase{100, kUpper, 100},
                                           StepCase{100, kLower, 50}, StepCase{0, kUpper, 0},
                                           StepCase{0, kLower, 0}, StepCase{-3, kUpper, -6},
                                           StepCase{-3, kLower, -3},
                                           StepCase{INT_MIN / 2 - 1, kUpper, INT_MIN},
                                           StepCase{8, 2, 8}, StepCase{8, 0, 8}));

}  // namespace
