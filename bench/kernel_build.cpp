/*
 * Reports, as names, which kernel build the processor and the listed targets select, and which
 * background filter form is in use. chosenKernelBuild pairs each x86-64 level's processor check
 * with whether that level's target is listed.
 */
#include "bench/kernel_build.h"

#include <initializer_list>
#include <vector>

#include "analysis/background.h"

namespace {

// The x86-64 levels in rising order; the loader takes the highest the
// processor has among those listed.
struct Level {
    const char* target;
    bool supported;
};

std::vector<Level> levels() {
    // __builtin_cpu_init fills the processor data that the __builtin_cpu_supports checks below
    // read, so it must run first.
    __builtin_cpu_init();
    return {
        {"arch=x86-64-v2", __builtin_cpu_supports("x86-64-v2") != 0},
        {"arch=x86-64-v3", __builtin_cpu_supports("x86-64-v3") != 0},
        {"arch=x86-64-v4", __builtin_cpu_supports("x86-64-v4") != 0},
    };
}

bool listed(const std::string& target) {
#ifdef BRELK_KERNEL_TARGETS
    for (const char* listedTarget : {BRELK_KERNEL_TARGETS}) {
        if (target == listedTarget) {
            return true;
        }
    }
#endif
    // Without BRELK_KERNEL_TARGETS only "default" counts as listed, so every level is skipped and
    // the build stays "default".
    return target == "default";
}

}  // namespace

std::string chosenKernelBuild() {
    std::string chosen = "default";
    // A later level overwrites an earlier one, so the highest level that is both supported and
    // listed wins; with v2 and v3 supported but not v4, chosen goes to v2, then v3.
    for (const Level& level : levels()) {
        if (level.supported && listed(level.target)) {
            chosen = level.target;
        }
    }
    return chosen;
}

std::string chosenBackgroundFilter() {
    switch (chosenFilterForm()) {
        case FilterForm::Avx2:
            return "AVX2 by hand";
        case FilterForm::Avx512:
            return "AVX-512 by hand";
        case FilterForm::Plain:
            break;
    }
    // FilterForm::Plain leaves the switch and ends up here.
    return "plain, in the kernel build";
}
