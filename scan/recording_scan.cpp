#include "scan/recording_scan.h"

#include <optional>

#include "analysis/band.h"
#include "scan/csv_table.h"
#include "scan/problem_report.h"
#include "scan/progress_line.h"
#include "scan/recording_source.h"
#include "scan/riff_length.h"
#include "scan/snapshot_folder.h"
#include "source/frame_sequence.h"

namespace {

VideoFrame videoFrameOf(const frame_source::PixelView& pixels) {
    return {pixels.topRow, pixels.width, pixels.height, pixels.rowBytes};
}

// Saves the due snapshots of one recording and enters them in the table.
class RecordingSnapshots : public SnapshotHandler {
  public:
    RecordingSnapshots(const std::string& recording, const ScanOutputs& outputs)
        : recording_(recording), outputs_(outputs) {}

    void frameArrived(long number, std::optional<double> seconds) {
        frameNumber_ = number;
        frameSeconds_ = seconds;
    }

    // When the snapshot is written, the band still holds the measurement of
    // the frame before, the one that asked for it.
    void snapshotDue(const char* name, const VideoFrame& frame) override {
        std::string saved;
        if (outputs_.folder != nullptr) {
            saved = name;
            if (const std::error_code error = outputs_.folder->save(&saved, frame)) {
                outputs_.progress.clear();
                reportProblem(saved, error.message());
                saved.clear();
                failed_ = true;
            }
        }
        if (outputs_.table != nullptr) {
            outputs_.table->write(
                {{}, recording_, saved, frameNumber_, frameSeconds_, totalVariation, zoneSums});
        }
    }

    bool failed() const { return failed_; }

  private:
    const std::string& recording_;
    const ScanOutputs& outputs_;
    long frameNumber_ = 0;
    std::optional<double> frameSeconds_;
    bool failed_ = false;
};

}  // namespace

bool scanRecording(const std::string& recording, const ScanOutputs& outputs) {
    const RecordingSource source = locateRecording(recording);
    if (!source.problem.empty()) {
        reportProblem(recording, source.problem);
        return false;
    }
    frame_source::FrameSequence frames(source.name);
    RecordingSnapshots snapshots(recording, outputs);
    startRecording(outputs.settings);
    outputs.progress.start(recording);

    frame_source::SequenceStep step;
    while ((step = frames.next()) == frame_source::SequenceStep::kFrame) {
        const frame_source::Frame& frame = *frames.frame();
        snapshots.frameArrived(frame.number(), frame.seconds());
        scanFrame(videoFrameOf(frame.shown()), videoFrameOf(frame.full()), outputs.settings,
                  snapshots);
        outputs.progress.update(frame.number(), frames.frameCount());
    }
    outputs.progress.finish();
    if (step == frame_source::SequenceStep::kFailed) {
        reportProblem(recording, frames.failure());
        return false;
    }
    if (!source.path.empty() && isCutShortRiff(source.path)) {
        reportProblem(recording, kCutShortFile);
        return false;
    }
    return !snapshots.failed();
}
