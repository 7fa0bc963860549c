/*
 * Runs one opened recording through the analysis frame by frame. scanRecording resets the
 * analysis, hands each frame to RecordingSnapshots, ticks the analysis with that handler, updates
 * the progress line and calls afterFrame. It then reports why the frames stopped. Because
 * RecordingSnapshots learns each frame before its tick, the snapshots that tick makes due are
 * saved from that frame and entered in the table under the recording's own frame number.
 */
#include "scan/recording_scan.h"

#include <optional>

#include "messages/problem_line.h"
#include "messages/save_report.h"
#include "scan/csv_table.h"
#include "scan/progress_line.h"
#include "scan/recording_line.h"
#include "scan/riff_length.h"
#include "scan/segmented_frames.h"
#include "scan/snapshot_folder.h"
#include "signals/stop_request.h"

namespace {

// Saves the due snapshots of one recording and enters them in the table.
class RecordingSnapshots : public SnapshotHandler {
  public:
    RecordingSnapshots(const std::string& recording, const ScanOutputs& outputs)
        : recording_(recording), outputs_(outputs) {}

    // The frame's number in the recording, which a segment's own count
    // does not give.
    void frameArrived(const frame_source::Frame& frame, long number) {
        frame_ = &frame;
        frameNumber_ = number;
    }

    void snapshotDue(const DueSnapshot& due) override {
        std::string saved;
        if (outputs_.folder != nullptr) {
            // frame_ was set by frameArrived just before this tick, so it is the frame the
            // snapshot belongs to.
            const SaveOutcome outcome = outputs_.folder->save(due, frame_->full());
            if (outcome.written()) {
                saved = outcome.fileName;
            } else {
                // The progress line is cleared first so the message does not land on top of it.
                // The scan goes on after a failed save; only the result turns false.
                outputs_.progress.clear();
                outputs_.saveReport.say(outcome);
                failed_ = true;
            }
        }
        // Only snapshots with a trigger get a row. The file name stays empty when pictures are off
        // or the save failed.
        if (outputs_.table != nullptr && due.trigger) {
            outputs_.table->write({{},
                                   recording_,
                                   saved,
                                   frameNumber_,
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
    long frameNumber_ = 0;
    bool failed_ = false;
};

}  // namespace

bool scanRecording(OpenedRecording& opened, const ScanOutputs& outputs) {
    // A camera's password is never shown, nor written into the table.
    const std::string& recording = opened.name;
    const RecordingSource& source = opened.source;
    if (!source.problem.empty()) {
        sayProblem(stderr, "brelk-scan", recording, source.problem);
        return false;
    }
    SegmentedFrames& frames = *opened.frames;
    RecordingSnapshots snapshots(recording, outputs);
    // Called before every recording, so each one begins from the chosen starting background.
    resetAnalysis(outputs.settings, outputs.start);
    outputs.progress.start(recording);

    frame_source::SequenceStep step;
    long frameNumber = 0;
    // The stop signal is checked before each frame is taken, so a signal ends the loop after the
    // current frame's tick.
    while (stopSignal() == 0 && (step = frames.next()) == frame_source::SequenceStep::kFrame) {
        const frame_source::Frame& frame = *frames.frame();
        frameNumber = frames.frameNumber();
        snapshots.frameArrived(frame, frameNumber);
        tickFrame(frame.shown(), outputs.settings, snapshots);
        outputs.progress.update(frameNumber, frames.frameCount());
        if (outputs.afterFrame) {
            outputs.afterFrame(frames);
        }
    }
    // The line is ended in every case before any problem is printed, so each message starts on a
    // line of its own.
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
    // Checked even after a complete decode: a local RIFF file shorter than its header declares
    // fails although the decoder reached its end.
    if (!source.path.empty() && isCutShortRiff(source.path)) {
        sayProblem(stderr, "brelk-scan", recording, kCutShortFile);
        return false;
    }
    // True only when the frames ended well and every snapshot was saved.
    return !snapshots.failed();
}
