/*
 * Entry point of brelk-scan. It reads the command line and answers help, version or a refused
 * reading at once. Otherwise it makes the snapshot folder and the table and scans the recordings
 * one after another. The exit status tells whether every recording was scanned, whether the
 * command line was at fault, or which stop signal ended the run.
 */
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "messages/problem_line.h"
#include "messages/save_report.h"
#include "scan/csv_table.h"
#include "scan/options.h"
#include "scan/progress_line.h"
#include "scan/recording_line.h"
#include "scan/recording_scan.h"
#include "scan/snapshot_folder.h"
#include "signals/stop_request.h"
#include "source/source_name.h"

namespace {

constexpr int kAllScanned = 0;
constexpr int kSomethingFailed = 1;

int scanAll(const ScanOptions& options) {
    for (const std::string& recording : options.recordings) {
        // Every recording is checked before anything is made, so one URI with a control character
        // refuses the whole run with no folder or table touched.
        if (frame_source::isUriWithControlCharacter(recording)) {
            sayProblem(stderr, "brelk-scan", recording,
                       frame_source::SourceName::uri(recording).problem());
            return cli::kCommandLineTrouble;
        }
    }
    std::string problem;
    std::unique_ptr<SnapshotFolder> folder;
    if (options.snapshots) {
        folder = std::make_unique<SnapshotFolder>(options.outFolder, options.snapshotFormat);
        if (!folder->prepare(&problem)) {
            sayProblem(stderr, "brelk-scan", options.outFolder.empty() ? "." : options.outFolder,
                       problem);
            return cli::kCommandLineTrouble;
        }
    }
    std::unique_ptr<CsvTable> table;
    if (!options.csvFile.empty()) {
        table = std::make_unique<CsvTable>();
        // The recordings are passed so that the table file cannot be one of them.
        if (!table->open(options.csvFile, options.recordings, &problem)) {
            sayProblem(stderr, "brelk-scan", options.csvFile, problem);
            return cli::kCommandLineTrouble;
        }
    }

    ProgressLine progress(::isatty(STDERR_FILENO) == 1);
    SaveReport saveReport("brelk-scan");
    RecordingLine recordings(options.recordings, segmentPlanFor(options.segments));
    const ScanOutputs outputs{
        {options.threshold, options.filter},
        options.fromBlack ? StartingBackground::Black : StartingBackground::FirstFrame,
        folder.get(),
        table.get(),
        progress,
        saveReport,
        [&recordings](const SegmentedFrames& current) { recordings.lookAhead(current); }};
    bool allScanned = true;
    // Stop signals are checked only between recordings. Because scanRecording is called before the
    // && test, a failed recording does not skip the ones after it.
    while (!recordings.empty() && stopSignal() == 0) {
        allScanned = scanRecording(*recordings.take(), outputs) && allScanned;
    }
    // The table is closed even after a stop, so rows that failed to be written make the status 1
    // when no signal ended the run.
    if (table && !table->close(&problem)) {
        sayProblem(stderr, "brelk-scan", table->fileName(), problem);
        allScanned = false;
    }
    // A stop signal's status takes precedence over any failure.
    if (stopSignal() != 0) {
        return stopStatus();
    }
    return allScanned ? kAllScanned : kSomethingFailed;
}

}  // namespace

int main(int argc, char* argv[]) {
    // A snapshot past the file-size limit must fail like a full disk, with
    // an error to report, instead of ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    noteStopSignals();

    const CommandLine line = parseCommandLine(argc, argv);
    // A status comes back when the reading asks for no scan, and the program ends with it.
    if (const std::optional<int> status = cli::answer(kBrelkScan, line.reading)) {
        return *status;
    }
    return scanAll(line.options);
}
