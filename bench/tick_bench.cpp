// What a tick costs outside the camera, on Qt's offscreen platform: reading
// the program's main window back, analysing the frame, and the paint of the
// program's analysis window.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <functional>
#include <iostream>

#include "analysis/background.h"
#include "bench/floor_report.h"
#include "bench/scene.h"
#include "capture/capture_view.h"
#include "capture/read_back.h"
#include "source/described_source.h"
#include "ui/brelk_dlg.h"
#include "ui/demo_scene.h"
#include "ui/program.h"
#include "ui/win2_dlg.h"

namespace {

constexpr int kShowTimeoutMs = 5000;

// The main window with its tick timer stopped: the benchmarks run the parts
// of the tick themselves, without the camera and without saving snapshots.
class StillMainWindow : public CbrelkDlg {
  public:
    using CbrelkDlg::CbrelkDlg;
    void stopTicking() { tickTimer_.stop(); }
};

StillMainWindow* mainWindow = nullptr;

// The paint handler itself, and Qt putting the painted picture on the screen.
void paintAnalysisWindow() {
    mainWindow->analysisWindow()->requestPaint();
    QCoreApplication::sendPostedEvents();
    QApplication::processEvents();
}

void BM_ReadBack(benchmark::State& state) {
    for (auto _ : state) {
        readBack(*mainWindow);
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
        readBack(*mainWindow);
        toGrey();
        updateBackground();
        paintAnalysisWindow();
    }
}

bool processEventsUntil(const std::function<bool()>& condition) {
    QElapsedTimer elapsed;
    elapsed.start();
    while (!condition() && elapsed.elapsed() < kShowTimeoutMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return condition();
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
    useClassicLook();
    // The demo's scene in the capture window, so that the main window shows a
    // camera picture as it does in a run.
    StillMainWindow main(frame_source::describedSource(movingScene()));
    if (!main.OnInitDialog()) {
        std::cerr << "the camera did not connect\n";
        return 1;
    }
    main.stopTicking();
    main.show();
    mainWindow = &main;
    if (!processEventsUntil([] { return mainWindow->analysisWindow()->analysisRect.isValid(); })) {
        std::cerr << "the analysis window did not paint\n";
        return 1;
    }
    main.m_hCapture->grabFrame();
    prepareMovingBlockScene();
    FloorReport report(benchmark::CreateDefaultDisplayReporter());
    benchmark::RunSpecifiedBenchmarks(&report);
    report.printComparisons(std::cout, kComparisons);
    benchmark::Shutdown();
    return 0;
}
