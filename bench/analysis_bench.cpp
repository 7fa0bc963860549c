// The analysis kernels on a realistic frame, each beside its memory floor
// (the bytes it has to move, moved without computing) and beside the same
// step written with OpenCV. The run ends with a summary of the median times
// and their ratios.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <iostream>
#include <vector>

#include "analysis/background.h"
#include "analysis/band.h"
#include "analysis/frame_store.h"
#include "bench/floor_report.h"
#include "bench/kernel_build.h"
#include "bench/memory_floor.h"
#include "bench/opencv_pipeline.h"
#include "bench/scene.h"

namespace {

// Made in main, once the scene is ready.
OpenCvPipeline* openCv = nullptr;

// Pixels the band measurement visits: its rows, all columns but the first.
std::int64_t bandPixels() {
    return std::int64_t{bandBottom - kBandTop + 1} * (kFrameWidth - 1);
}

// A zero the compiler cannot fold away, for the floor loops.
std::uint32_t opaqueZero() {
    std::uint32_t zero = 0;
    benchmark::DoNotOptimize(zero);
    return zero;
}

// Larger than the last-level cache of any processor at hand, so that writing
// it leaves none of the frame's pictures cached: that is how the program
// finds them, a tick every 40 ms with the display and the camera at work in
// between.
constexpr std::size_t kCacheEvictionBytes = std::size_t{64} << 20;
constexpr std::size_t kCacheLineBytes = 64;

void emptyCaches() {
    static std::vector<std::uint8_t> elsewhere(kCacheEvictionBytes);
    for (std::size_t i = 0; i < elsewhere.size(); i += kCacheLineBytes) {
        ++elsewhere[i];
    }
    benchmark::ClobberMemory();
}

// Runs the frame's work on empty caches, the emptying left out of the time.
template <typename Work>
void timeOnEmptyCaches(benchmark::State& state, Work work) {
    for (auto _ : state) {
        state.PauseTiming();
        emptyCaches();
        state.ResumeTiming();
        work();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kFramePixels);
}

void analyseFrame() {
    toGrey();
    updateBackground();
    measureBand();
    benchmark::DoNotOptimize(totalVariation);
}

void moveFrameBytes(std::uint32_t zero) {
    moveGreyBytes(zero);
    moveBackgroundBytes(zero);
    benchmark::DoNotOptimize(moveBandBytes(zero));
}

void BM_ToGrey(benchmark::State& state) {
    for (auto _ : state) {
        toGrey();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kFramePixels);
}

void BM_ToGreyFloor(benchmark::State& state) {
    const std::uint32_t zero = opaqueZero();
    for (auto _ : state) {
        moveGreyBytes(zero);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kFramePixels);
}

void BM_UpdateBackground(benchmark::State& state) {
    filterDivisor = static_cast<std::uint32_t>(state.range(0));
    for (auto _ : state) {
        updateBackground();
        benchmark::ClobberMemory();
    }
    filterDivisor = 4;
    state.SetItemsProcessed(state.iterations() * kFramePixels);
}

void BM_UpdateBackgroundFloor(benchmark::State& state) {
    const std::uint32_t zero = opaqueZero();
    for (auto _ : state) {
        moveBackgroundBytes(zero);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kFramePixels);
}

void BM_MeasureBand(benchmark::State& state) {
    for (auto _ : state) {
        measureBand();
        benchmark::DoNotOptimize(totalVariation);
    }
    state.SetItemsProcessed(state.iterations() * bandPixels());
}

void BM_MeasureBandFloor(benchmark::State& state) {
    const std::uint32_t zero = opaqueZero();
    for (auto _ : state) {
        benchmark::DoNotOptimize(moveBandBytes(zero));
    }
    state.SetItemsProcessed(state.iterations() * bandPixels());
}

void BM_AnalyseFrame(benchmark::State& state) {
    for (auto _ : state) {
        analyseFrame();
    }
    state.SetItemsProcessed(state.iterations() * kFramePixels);
}

void BM_AnalyseFrameFloor(benchmark::State& state) {
    const std::uint32_t zero = opaqueZero();
    for (auto _ : state) {
        moveFrameBytes(zero);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kFramePixels);
}

void BM_AnalyseColdFrame(benchmark::State& state) {
    timeOnEmptyCaches(state, analyseFrame);
}

void BM_AnalyseColdFrameFloor(benchmark::State& state) {
    const std::uint32_t zero = opaqueZero();
    timeOnEmptyCaches(state, [zero] { moveFrameBytes(zero); });
}

void BM_OpenCvToGrey(benchmark::State& state) {
    for (auto _ : state) {
        openCv->toGrey();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kFramePixels);
}

void BM_OpenCvUpdateBackground(benchmark::State& state) {
    for (auto _ : state) {
        openCv->updateBackground();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kFramePixels);
}

void BM_OpenCvMeasureBand(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(openCv->measureBand());
    }
    state.SetItemsProcessed(state.iterations() * bandPixels());
}

void BM_OpenCvAnalyseFrame(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(openCv->analyseFrame());
    }
    state.SetItemsProcessed(state.iterations() * kFramePixels);
}

void BM_OpenCvAnalyseColdFrame(benchmark::State& state) {
    timeOnEmptyCaches(state, [] { benchmark::DoNotOptimize(openCv->analyseFrame()); });
}

BENCHMARK(BM_ToGrey)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ToGreyFloor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UpdateBackground)->ArgName("divisor")->Arg(4)->Arg(5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UpdateBackgroundFloor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MeasureBand)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MeasureBandFloor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AnalyseFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AnalyseFrameFloor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AnalyseColdFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AnalyseColdFrameFloor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenCvToGrey)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenCvUpdateBackground)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenCvMeasureBand)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenCvAnalyseFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenCvAnalyseColdFrame)->Unit(benchmark::kMicrosecond);

// OpenCV's running average costs the same for every weight, so both divisors
// are held against the one OpenCV figure.
const std::vector<Comparison> kComparisons = {
    {"toGrey / floor", "BM_ToGrey", "BM_ToGreyFloor", "BM_OpenCvToGrey"},
    {"updateBackground divisor 4 / floor", "BM_UpdateBackground/divisor:4",
     "BM_UpdateBackgroundFloor", "BM_OpenCvUpdateBackground"},
    {"updateBackground divisor 5 / floor", "BM_UpdateBackground/divisor:5",
     "BM_UpdateBackgroundFloor", "BM_OpenCvUpdateBackground"},
    {"measureBand / floor", "BM_MeasureBand", "BM_MeasureBandFloor", "BM_OpenCvMeasureBand"},
    {"whole frame / floor", "BM_AnalyseFrame", "BM_AnalyseFrameFloor", "BM_OpenCvAnalyseFrame"},
    {"whole frame, empty caches / floor", "BM_AnalyseColdFrame", "BM_AnalyseColdFrameFloor",
     "BM_OpenCvAnalyseColdFrame"},
    {"divisor 5 / divisor 4", "BM_UpdateBackground/divisor:5", "BM_UpdateBackground/divisor:4"},
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    std::cout << "kernel build: " << chosenKernelBuild()
              << "; background filter: " << chosenBackgroundFilter() << "\n";
    prepareMovingBlockScene();
    OpenCvPipeline pipeline;
    openCv = &pipeline;
    FloorReport report(benchmark::CreateDefaultDisplayReporter());
    benchmark::RunSpecifiedBenchmarks(&report);
    report.printComparisons(std::cout, kComparisons);
    benchmark::Shutdown();
    return 0;
}
