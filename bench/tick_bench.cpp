// What a tick costs outside the camera, on Qt's offscreen platform: reading
// the program's main window back, analysing the frame, and the paint of the
// program's analysis window.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <iostream>

#include "analysis/background.h"
#include "bench/floor_report.h"
#include "bench/scene.h"
#include "capture/camera.h"
#include "platform/api/camera_choice.h"
#include "platform/api/timer.h"
#include "platform/api/window.h"
#include "platform/gdi/window_system.h"
#include "platform/testing/testing.h"
#include "resources/resource.h"
#include "ui/analysis_rect.h"
#include "ui/brelk_dlg.h"
#include "ui/demo_scene.h"
#include "ui/win2_dlg.h"

namespace {

constexpr int kShowTimeoutMs = 5000;

HWND mainWindow = nullptr;

// The paint handler itself, and Qt putting the painted picture on the screen.
void paintAnalysisWindow() {
    analysisWindow.InvalidateRect(&analysisRect, FALSE);
    platform::testing::flushPaints();
    QApplication::processEvents();
}

void BM_ReadBack(benchmark::State& state) {
    for (auto _ : state) {
        readBack(mainWindow);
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
        readBack(mainWindow);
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
    // The demo's scene in the capture window, so that the main window shows a
    // camera picture as it does in a run.
    useCameraSource(movingScene().c_str());
    CbrelkDlg main;
    if (!main.Create(IDD_BRELK_DIALOG)) {
        std::cerr << "the main window did not open\n";
        return 1;
    }
    // The benchmarks run the parts of the tick themselves, without the camera
    // and without saving snapshots.
    platform::testing::stopTimer(main.m_hWnd, kTickTimer);
    if (!platform::testing::processEventsUntil([] { return analysisRectTaken; }, kShowTimeoutMs)) {
        std::cerr << "the analysis window did not paint\n";
        return 1;
    }
    grabFrame(main.m_hCapture);
    prepareMovingBlockScene();
    mainWindow = main.m_hWnd;
    FloorReport report(benchmark::CreateDefaultDisplayReporter());
    benchmark::RunSpecifiedBenchmarks(&report);
    report.printComparisons(std::cout, kComparisons);
    benchmark::Shutdown();
    return 0;
}
