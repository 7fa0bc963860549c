/*
 * Runs the analysis over one recording through the analysis's shared buffers. startRecording
 * zeroes the images, the accumulators and the save state before the first frame. scanFrame then
 * hands over any due snapshot, copies the frame in and runs the analysis steps in a fixed order
 * for each frame.
 */
#include "scan/frame_scan.h"

#include <algorithm>
#include <cstring>

#include "analysis/background.h"
#include "analysis/band.h"
#include "analysis/frame_store.h"
#include "analysis/snapshot.h"

namespace {

// A frame larger than the buffer is clipped to its width and height. A smaller one gets the
// uncovered part zeroed first, so no pixels of an earlier frame stay there.
void readBack(const VideoFrame& frame) {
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

}  // namespace

void startRecording(const AnalysisSettings& settings) {
    initBitmapInfo();
    std::memset(rawImage, 0, sizeof rawImage);
    std::memset(greyImage, 0, sizeof greyImage);
    std::memset(backgroundImage, 0, sizeof backgroundImage);
    std::memset(accumulators, 0, sizeof accumulators);
    saveRequested = 0;
    saveCooldown = 0;
    // The value a paint before the first frame would have copied.
    filterDivisor = static_cast<std::uint32_t>(settings.filter);
}

void scanFrame(const VideoFrame& frame, const VideoFrame& fullFrame,
               const AnalysisSettings& settings, SnapshotHandler& snapshots) {
    // A save asked for by the previous frame is handed over with this frame's full picture, before
    // the buffers take this frame.
    if (const char* due = takePendingSave()) {
        snapshots.snapshotDue(due, fullFrame);
    }
    readBack(frame);
    toGrey();
    updateBackground();

    // The divisor is taken from the settings on every frame, just as startRecording sets it before
    // the first.
    filterDivisor = static_cast<std::uint32_t>(settings.filter);
    measureBand();
    evaluateTrigger(totalVariation, settings.threshold);
}
