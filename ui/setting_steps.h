#pragma once

// What one step of a spin arrow does to a setting. The up-down controls
// report the upper arrow as -1 and the lower arrow as +1; other deltas move
// nothing.

constexpr int kThresholdStep = 1000;
constexpr int kLowestThreshold = 5000;
constexpr int kLargestFilter = 64;

// Lower arrow: 1000 less, upper arrow: 1000 more, and never below 5000, which
// also lifts a smaller typed value at any step.
int thresholdAfterStep(int threshold, int delta);
// Lower arrow: halved while at least 2, upper arrow: doubled while below 64.
int filterAfterStep(int filter, int delta);
