#pragma once

#include <cstdint>

constexpr int kBandTop = 100;
constexpr int kZoneCount = 25;
constexpr int kZoneWidth = 24;
// Differences up to this value are camera noise and count nothing.
constexpr int kNoiseFloor = 8;

// Band index of the band's bottom line; band index i is memory row 480 - i.
extern int bandBottom;
extern std::int32_t zoneSums[kZoneCount];
extern std::int32_t totalVariation;

// Sums |background - grey| above the noise floor per zone inside the band and
// paints the band and zone lines red into backgroundImage.
void measureBand();
