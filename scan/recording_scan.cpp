#include "scan/recording_scan.h"

#include <optional>

#include "messages/problem_line.h"
#include "messages/save_report.h"
#include "scan/csv_table.h"
#include "scan/progress_line.h"
#include "scan/recording_source.h"
#include "scan/riff_length.h"
#include "scan/snapshot_folder.h"
#include "signals/stop_request.h"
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

    void frameArrived(const frame_source::Frame& frame) { frame_ = &frame; }

    void snapshotDue(const DueSnapshot& due) override {
        std::string saved;
        if (outputs_.folder != nullptr) {
            const SaveOutcome outcome = outputs_.folder->save(due, videoFrameOf(frame_->full()));
            if (outcome.written()) {
                saved = outcome.fileName;
            } else {
                outputs_.progress.clear();
                outputs_.saveReport.say(outcome);
                failed_ = true;
            }
        }
        if (outputs_.table != nullptr && due.trigger) {
            outputs_.table->write({{},
                                   recording_,
                                   saved,
                                   frame_->number(),
                                   frame_->seconds(),
                                   due.trigger->total,
                                   due.trigger->zones});
        }
    }

    bool failed() const { return failed_; }

  private:
    const std::string& recording_;
    const ScanOutputs& outputs_;
    // The frame of the tick under way.
    const frame_source::Frame* frame_ = nullptr;
    bool failed_ = false;
};

}  // namespace

bool scanRecording(const std::string& argument, const ScanOutputs& outputs) {
    // A camera's password is never shown, nor written into the table.
    const std::string recording = frame_source::withoutCredentials(argument);
    const RecordingSource source = locateRecording(argument);
    if (!source.problem.empty()) {
        sayProblem(stderr, "brelk-scan", recording, source.problem);
        return false;
    }
    frame_source::FrameSequence frames(source.name);
    RecordingSnapshots snapshots(recording, outputs);
    resetAnalysis(outputs.settings);
    outputs.progress.start(recording);

    frame_source::SequenceStep step;
    long frameNumber = 0;
    while (stopSignal() == 0 && (step = frames.next()) == frame_source::SequenceStep::kFrame) {
        const frame_source::Frame& frame = *frames.frame();
        frameNumber = frame.number();
        snapshots.frameArrived(frame);
        tickFrame(videoFrameOf(frame.shown()), outputs.settings, snapshots);
        outputs.progress.update(frameNumber, frames.frameCount());
    }
    outputs.progress.finish();
    if (stopSignal() != 0) {
        sayProblem(stderr, "brelk-scan", recording,
                   "stopped by a signal after frame " + std::to_string(frameNumber));
        return false;
    }
    if (step == frame_source::SequenceStep::kFailed) {
        sayProblem(stderr, "brelk-scan", recording, frames.failure());
        return false;
    }
    if (!source.path.empty() && isCutShortRiff(source.path)) {
        sayProblem(stderr, "brelk-scan", recording, kCutShortFile);
        return false;
    }
    return !snapshots.failed();
}
