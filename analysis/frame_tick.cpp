/*
 * Runs each program's tick and analysis paint over the shared pictures. A TickSource grabs its
 * frame, saves any snapshot due, and reads back into rawImage; the grey picture and the background
 * follow. measureAndTrigger then measures the band and may ask for a snapshot, which the next tick
 * saves. tickFrame wraps a frame that is already there in GivenFrame, so those programs take the
 * same path.
 */
#include "analysis/frame_tick.h"

#include <algorithm>
#include <cstring>

#include "analysis/background.h"
#include "analysis/band.h"
#include "analysis/frame_store.h"

namespace {

// Set by resetAnalysis for a background taken from the next frame.
bool backgroundFromNextFrame = false;

// Copies at most the top-left 600 x 480 of the frame, turning it upside down so that its top row
// lands in the last memory row. A smaller frame leaves the rest black because the whole buffer is
// zeroed first. For example, a 320 x 240 frame copies 240 rows of 1280 bytes each.
void copyIntoRawImage(const VideoFrame& frame) {
    const int rows = std::min(frame.height, kFrameHeight);
    const std::size_t rowBytes =
        static_cast<std::size_t>(std::min(frame.width, kFrameWidth)) * kBytesPerPixel;
    if (rows < kFrameHeight || rowBytes < static_cast<std::size_t>(kRowBytes)) {
        std::memset(rawImage, 0, sizeof rawImage);
    }
    for (int row = 0; row < rows; ++row) {
        std::memcpy(rawImage + pixelOffset(row, 0), frame.topRow + row * frame.rowBytes, rowBytes);
    }
}

// What the analysis paint copies before it measures.
void copyFilterValue(const AnalysisSettings& settings) {
    filterDivisor = static_cast<std::uint32_t>(settings.filter);
}

// A frame that is there already: nothing to grab, and its snapshot saved by
// the program's handler.
class GivenFrame : public TickSource {
  public:
    GivenFrame(const VideoFrame& frame, SnapshotHandler& snapshots)
        : frame_(frame), snapshots_(snapshots) {}

    void grabFrame() override {}
    void saveFrame(const DueSnapshot& due) override { snapshots_.snapshotDue(due); }
    void readBack() override { copyIntoRawImage(frame_); }

  private:
    const VideoFrame& frame_;
    SnapshotHandler& snapshots_;
};

}  // namespace

void runTick(TickSource& source) {
    source.grabFrame();
    if (const DueSnapshot due = takePendingSave()) {
        source.saveFrame(due);
    }
    source.readBack();
    toGrey();
    // Settling comes after toGrey, so the background takes this frame's grey picture. It comes
    // before updateBackground, which then averages starting from it.
    if (backgroundFromNextFrame) {
        settleBackgroundAtGrey();
        backgroundFromNextFrame = false;
    }
    updateBackground();
}

void measureAndTrigger(const AnalysisSettings& settings) {
    copyFilterValue(settings);
    measureBand();
    evaluateTrigger(totalVariation, settings.threshold);
}

void startAnalysis(const AnalysisSettings& settings) {
    resetAnalysis(settings, StartingBackground::Black);
    startNumbering();
}

void resetAnalysis(const AnalysisSettings& settings, StartingBackground start) {
    initBitmapInfo();
    std::memset(rawImage, 0, sizeof rawImage);
    std::memset(greyImage, 0, sizeof greyImage);
    std::memset(backgroundImage, 0, sizeof backgroundImage);
    std::memset(accumulators, 0, sizeof accumulators);
    forgetPendingSave();
    copyFilterValue(settings);
    backgroundFromNextFrame = start == StartingBackground::FirstFrame;
}

void tickFrame(const VideoFrame& frame, const AnalysisSettings& settings,
               SnapshotHandler& snapshots) {
    GivenFrame given(frame, snapshots);
    runTick(given);
    measureAndTrigger(settings);
}
