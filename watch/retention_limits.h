#pragma once

// How much of its snapshots brelk-watch keeps, as its command line says.

#include <cstdint>

// The free space to leave on the snapshots' file system: a share of its
// size or a number of bytes; an amount of 0 leaves no space free.
struct FreeSpaceFloor {
    bool inPercent = true;
    std::uint64_t amount = 5;
};

struct RetentionLimits {
    // 0: no limit. The newest snapshot always stays.
    long keepCount = 0;
    std::uint64_t keepBytes = 0;
    FreeSpaceFloor minFree;
};
