#pragma once

// One recording from the first frame to the last, through brelk's analysis,
// with its snapshots, its table rows and its progress line.

#include <functional>

#include "analysis/frame_tick.h"

class CsvTable;
class SegmentedFrames;
struct OpenedRecording;
class SaveReport;
class ProgressLine;
class SnapshotFolder;

struct ScanOutputs {
    AnalysisSettings settings;
    StartingBackground start;
    // Null: no pictures are saved.
    SnapshotFolder* folder;
    // Null: no table.
    CsvTable* table;
    ProgressLine& progress;
    SaveReport& saveReport;
    // Called after each frame, with the recording's frames.
    std::function<void(const SegmentedFrames&)> afterFrame;
};

// False when the recording, or a snapshot of it, failed; each failure has
// been reported on standard error by then. A stop signal ends the scan
// after the frame it came in.
bool scanRecording(OpenedRecording& recording, const ScanOutputs& outputs);
