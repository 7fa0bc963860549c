/*
 * Describes brelk-scan to the shared command-line reader and turns argv into ScanOptions. Each
 * option is bound to the field it fills. Checks that depend on several options together are made
 * once reading is done, and they are recorded as a refusal in the reading rather than by ending
 * the program here.
 */
#include "scan/options.h"

#include "cli/snapshot_format_options.h"
#include "cli/source_file.h"

// The help states defaults (50000, 4, 90, 1) and exit statuses (0, 1, 2, 130, 143) that this file
// does not set, so the text has to be kept in step with them by hand.
const cli::Program kBrelkScan = {
    "brelk-scan",
    "brelk-scan 1.0",
    "Usage: brelk-scan [OPTION]... FILE...\n"
    "Runs brelk's motion detection over recordings: every frame, scaled to\n"
    "640x480, is compared with a slowly adapting background inside the watched\n"
    "band, and a snapshot is saved with the frame after each one whose total\n"
    "change is above the threshold, at most once every 20 frames. Each FILE,\n"
    "a path or a URI, starts again with its first frame as the background.\n"
    "\n"
    "  --threshold N   total change above which a snapshot is saved (50000)\n"
    "  --filter N      low-pass filter value: the background closes about 1/N of\n"
    "                  its distance to each frame (4); 0 acts as 1\n"
    "  --out DIR       folder for the snapshots xx1.jpg, xx2.jpg, ..., made\n"
    "                  where it is missing, numbered on after those already\n"
    "                  there and never replacing a file (default: the working\n"
    "                  folder)\n"
    "  --format FORMAT jpeg (default) or bmp, the uncompressed pictures brelk\n"
    "                  writes\n"
    "  --quality N     JPEG quality from 1 to 100 (90)\n"
    "  --csv FILE      one row per snapshot into FILE, '-' for standard output:\n"
    "                  recording, snapshot, frame (from 1), seconds, variation\n"
    "                  and the 25 zone values that asked for it; an existing\n"
    "                  FILE is replaced only when it is such a table\n"
    "  --no-snapshots  save no pictures; the table alone\n"
    "  --segments N    decode each recording in segments, N at once (1 to 64),\n"
    "                  each from a key frame; the frames are analysed in order,\n"
    "                  as from one decoder (default 1: each recording in one\n"
    "                  run)\n"
    "  --from-black    start each recording from a black background, as brelk\n"
    "                  starts, instead of from its first frame\n"
    "  --source-file FILE  scan the recording or camera named in FILE, as FILE\n"
    "                  operands are named, so that a password stays off the\n"
    "                  command line, where every local user can read it;\n"
    "                  may be given more than once\n"
    "  --help          show this help and exit\n"
    "  --version       show the version and exit\n"
    "\n"
    "Progress goes to standard error while it is a terminal.\n"
    "SIGINT (Ctrl+C) or SIGTERM ends the scan after the frame at hand, with\n"
    "every row of the table whole; a second one ends it at once.\n"
    "Exit status: 0 when every recording was scanned, 1 when a recording or a\n"
    "snapshot failed, 2 for trouble with the command line, 130 after SIGINT and\n"
    "143 after SIGTERM.\n",
};

CommandLine parseCommandLine(int argc, char* argv[]) {
    CommandLine line;
    ScanOptions& options = line.options;
    // --no-snapshots is read into a local flag because ScanOptions keeps the opposite sense, which
    // is set only after reading.
    bool noSnapshots = false;
    // This records whether --quality appeared at all, so that it can be refused with a bmp format
    // whichever order the two options came in.
    bool qualityGiven = false;
    line.reading =
        cli::readCommandLine(argc, argv,
                             {
                                 cli::wholeNumber("threshold", &options.threshold),
                                 cli::wholeNumber("filter", &options.filter),
                                 cli::text("out", &options.outFolder),
                                 cli::text("csv", &options.csvFile),
                                 cli::flag("no-snapshots", &noSnapshots),
                                 cli::flag("from-black", &options.fromBlack),
                                 cli::sourceFiles(&options.recordings),
                                 cli::pictureFormat(&options.snapshotFormat),
                                 cli::jpegQuality(&options.snapshotFormat, &qualityGiven),
                                 cli::numberFromTo("segments", &options.segments, 1, kMostSegments),
                             });
    // The check runs after every option has been read, because --format may come after --quality.
    cli::refuseQualityForBmp(&line.reading, options.snapshotFormat, qualityGiven);
    options.snapshots = !noSnapshots;
    // Operands are appended after the recordings already gathered from --source-file during
    // reading, so those come first in the scan.
    options.recordings.insert(options.recordings.end(), line.reading.operands.begin(),
                              line.reading.operands.end());
    // Both checks apply only to a run request, so --help or --version with no recording still
    // answers. Being chained by else, at most one refusal is added.
    if (line.reading.request == cli::Request::Run && options.recordings.empty()) {
        cli::refuseReading(&line.reading, "no recording given");
    } else if (line.reading.request == cli::Request::Run && noSnapshots &&
               options.csvFile.empty()) {
        // Neither pictures nor a table: the scan would leave nothing.
        cli::refuseReading(&line.reading, "--no-snapshots without --csv leaves nothing to write");
    }
    // Any refusal travels inside the reading, and the caller decides from it whether to scan.
    return line;
}
