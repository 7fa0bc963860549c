// What a tick costs outside the camera, on Qt's offscreen platform: reading
// the main window back, analysing the frame, and the analysis window's paint.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <iostream>

#include "analysis/background.h"
#include "bench/floor_report.h"
#include "bench/scene.h"
#include "bench/tick_windows.h"
#include "capture/camera.h"
#include "platform/api/window.h"
#include "platform/testing/testing.h"
#include "platform/windows/window_system.h"

namespace {

CameraViewWindow* mainWindow = nullptr;
AnalysisViewWindow* analysisWindow = nullptr;

// The paint handler itself, and Qt putting the painted picture on the screen.
void paintAnalysisWindow() {
    InvalidateRect(analysisWindow->m_hWnd, nullptr, FALSE);
    platform::testing::flushPaints();
    QApplication::processEvents();
}

void BM_ReadBack(benchmark::State& state) {
    for (auto _ : state) {
        readBack(mainWindow->m_hWnd);
        benchmark::ClobberMemory();
    }
}

void BM_AnalysisPaint(benchmark::State& state) {
    for (auto _ : state) {
        paintAnalysisWindow();
    }
}

void BM_Tick(benchmark::State& state) {
    for (auto _ : state) {
        readBack(mainWindow->m_hWnd);
        toGrey();
        updateBackground();
        paintAnalysisWindow();
    }
}

BENCHMARK(BM_ReadBack)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AnalysisPaint)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Tick)->Unit(benchmark::kMicrosecond);

const std::vector<Comparison> kComparisons = {
    {"read-back / tick", "BM_ReadBack", "BM_Tick"},
    {"analysis paint / tick", "BM_AnalysisPaint", "BM_Tick"},
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const platform::WindowSystem windowSystem;
    prepareMovingBlockScene();
    CameraViewWindow main;
    AnalysisViewWindow analysis;
    if (!openTickWindows(main, analysis)) {
        std::cerr << "the windows did not show\n";
        return 1;
    }
    mainWindow = &main;
    analysisWindow = &analysis;
    FloorReport report(benchmark::CreateDefaultDisplayReporter());
    benchmark::RunSpecifiedBenchmarks(&report);
    report.printComparisons(std::cout, kComparisons);
    benchmark::Shutdown();
    return 0;
}
