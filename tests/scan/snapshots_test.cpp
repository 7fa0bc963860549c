/*
 * Runs brelk-scan on small recordings of plain white, through the ScanTest helpers, and checks
 * both the CSV table and the snapshot files it leaves in a folder. SnapshotsTest's SetUp gives
 * every test an empty "out" folder and a white recording whose name holds a comma, so rows show it
 * quoted. scanFromBlack adds --from-black, which makes a recording's first frame differ from the
 * background and so ask for one snapshot. The tests cover numbering of xx<n>.jpg past files
 * already present, the end of the int range, write failures, folder creation and the BMP format.
 */
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "analysis/snapshot.h"
#include "tests/scan/scan_run.h"
#include "tests/scan/test_recordings.h"
#include "tests/support/text_files.h"

namespace {

// Five fields for the recording and its measurement, then one for each of 25 zones; every row of a
// scan has the same 30 fields.
constexpr char kHeader[] =
    "recording,snapshot,frame,seconds,variation,zone0,zone1,zone2,zone3,zone4,zone5,zone6,zone7,"
    "zone8,zone9,zone10,zone11,zone12,zone13,zone14,zone15,zone16,zone17,zone18,zone19,zone20,"
    "zone21,zone22,zone23,zone24";
// The white recordings are 320 x 240, and so are their snapshots.
constexpr int kWidth = 320;
constexpr int kHeight = 240;

// The first white frame after black: 39 x 23 pixels a zone, each 255 - 63
// from the background; the snapshot holds the second frame, at 0.04 s.
std::string whiteRow(const std::string& recording, const std::string& snapshot) {
    // The variation is the sum over all 25 zones: 39 * 23 = 897 pixels a zone, times 192 is 172224
    // a zone, times 25 is 4305600. Frame 2 at 25 frames a second comes 1/25 = 0.040 s after the
    // first.
    std::string row = recording + "," + snapshot + ",2,0.040," + std::to_string(25 * 39 * 23 * 192);
    // Each zone gets the same count, since every pixel of the white frame differs by the same
    // amount.
    for (int zone = 0; zone < 25; ++zone) {
        row += "," + std::to_string(39 * 23 * 192);
    }
    return row;
}

// Only the names, in a set, so tests compare a folder's content in any order; subfolders count as
// entries too.
std::set<std::string> entriesOf(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// Each white recording asks for one snapshot, with its first frame against
// the black start of brelk's background.
class SnapshotsTest : public ScanTest {
  protected:
    void SetUp() override {
        ScanTest::SetUp();
        std::filesystem::create_directory(pathOf("out"));
        makeWhiteRecording(pathOf("white,raw.avi"), 30);
    }
    // Takes the arguments by value, so putting --from-black in front changes only this copy.
    ScanRun scanFromBlack(std::vector<std::string> arguments, RunSetup setup = {}) {
        arguments.insert(arguments.begin(), "--from-black");
        return scan(arguments, setup);
    }
};

// Without --from-black the first frame is the background itself, so all-white frames measure
// nothing: the output holds only the header and the folder stays empty.
TEST_F(SnapshotsTest, EachRecordingStartsAtItsFirstFrameSoAStillOneAsksForNothing) {
    makeWhiteRecording(pathOf("second.avi"), 30);
    const ScanRun run = scan({"--out", "out", "--csv", "-", "white,raw.avi", "second.avi"});

    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(linesOf(run.out), std::vector<std::string>{kHeader});
    EXPECT_TRUE(entriesOf(pathOf("out")).empty());
}

TEST_F(SnapshotsTest, RowHoldsTheSnapshotsFrameAndTheMeasurementThatAskedForIt) {
    // With --csv naming a file, standard output stays empty.
    const ScanRun run = scanFromBlack({"--out", "out", "--csv", "table.csv", "white,raw.avi"});

    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(linesOf(contentOf(pathOf("table.csv"))),
              (std::vector<std::string>{kHeader, whiteRow("\"white,raw.avi\"", "out/xx1.jpg")}));
    EXPECT_TRUE(isJpegSnapshot(pathOf("out/xx1.jpg"), kWidth, kHeight, 255));
    EXPECT_EQ(entriesOf(pathOf("out")), std::set<std::string>{"xx1.jpg"});
}

// brelk's own pictures, for comparing a scan with what brelk saved.
TEST_F(SnapshotsTest, FormatBmpWritesTheBitmapsBrelkWrites) {
    // The ending .jpg stays even for BMP, so numbering does not depend on the format.
    const ScanRun run = scanFromBlack({"--format", "bmp", "--out", "out", "white,raw.avi"});

    EXPECT_EQ(run.exitCode, 0) << run.err;
    const std::string snapshot = contentOf(pathOf("out/xx1.jpg"));
    ASSERT_EQ(snapshot.size(), static_cast<std::size_t>(bmpSnapshotBytes(kWidth, kHeight)));
    EXPECT_EQ(snapshot.substr(0, 2), "BM");
    // After the 54-byte bitmap header every byte is 0xff, the white of each pixel;
    // find_first_not_of gives npos only if none differs.
    EXPECT_EQ(snapshot.find_first_not_of('\xff', 54), std::string::npos);
}

TEST_F(SnapshotsTest, NoSnapshotsGivesTheTableAlone) {
    const ScanRun run =
        scanFromBlack({"--no-snapshots", "--out", "out", "--csv", "-", "white,raw.avi"});

    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(linesOf(run.out),
              (std::vector<std::string>{kHeader, whiteRow("\"white,raw.avi\"", "")}));
    EXPECT_TRUE(entriesOf(pathOf("out")).empty());
}

TEST_F(SnapshotsTest, NumbersGoOnAcrossRecordingsAndPastFilesAlreadyThere) {
    // Only xx2.jpg and xx5.jpg match the snapshot names, so the highest taken number is 5;
    // xx9.jpeg, the .tmp file and notes.txt are passed over, and the two recordings get 6 and 7.
    for (const char* name : {"xx2.jpg", "xx5.jpg", "xx9.jpeg", "xx12.jpg.tmp1-1", "notes.txt"}) {
        std::ofstream(pathOf("out/") + name) << "kept";
    }
    makeWhiteRecording(pathOf("second.avi"), 30);

    const ScanRun run =
        scanFromBlack({"--out", "out", "--csv", "-", "white,raw.avi", "second.avi"});

    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(linesOf(run.out),
              (std::vector<std::string>{kHeader, whiteRow("\"white,raw.avi\"", "out/xx6.jpg"),
                                        whiteRow("second.avi", "out/xx7.jpg")}));
    EXPECT_EQ(contentOf(pathOf("out/xx5.jpg")), "kept");
    EXPECT_TRUE(isJpegSnapshot(pathOf("out/xx7.jpg"), kWidth, kHeight));
}

// The next number would be negative: the row stays, its snapshot goes.
TEST_F(SnapshotsTest, NumbersEndAtTheLargestWithOneLineAndStatusOne) {
    // 2147483646 is one below the largest int: the first recording takes 2147483647 and the next
    // two have no number left. The error line appears once, both rows stay with empty snapshot
    // fields, and the exit status is 1.
    std::ofstream(pathOf("out/xx2147483646.jpg")) << "kept";
    makeWhiteRecording(pathOf("second.avi"), 30);
    makeWhiteRecording(pathOf("third.avi"), 30);

    const ScanRun run =
        scanFromBlack({"--out", "out", "--csv", "-", "white,raw.avi", "second.avi", "third.avi"});

    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(linesOf(run.err),
              std::vector<std::string>{std::string("brelk-scan: ") + kNoNumberLeft});
    EXPECT_EQ(linesOf(run.out), (std::vector<std::string>{
                                    kHeader, whiteRow("\"white,raw.avi\"", "out/xx2147483647.jpg"),
                                    whiteRow("second.avi", ""), whiteRow("third.avi", "")}));
    EXPECT_EQ(entriesOf(pathOf("out")),
              (std::set<std::string>{"xx2147483646.jpg", "xx2147483647.jpg"}));
}

TEST_F(SnapshotsTest, AFolderHoldingTheLargestNumberIsRefusedBeforeAnyScan) {
    std::ofstream(pathOf("out/xx2147483647.jpg")) << "kept";
    // With the largest number already taken, nothing can be written at all, so the folder is
    // refused with status 2.
    const ScanRun run = scanFromBlack({"--out", "out", "white,raw.avi"});

    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(linesOf(run.err),
              std::vector<std::string>{std::string("brelk-scan: out: ") + kNoNumberLeft});
}

TEST_F(SnapshotsTest, DefaultFolderIsTheWorkingFolder) {
    // xx1.jpg is taken in the working folder, so the snapshot is xx2.jpg, named in the row without
    // any folder part.
    std::ofstream(pathOf("xx1.jpg")) << "kept";

    const ScanRun run = scanFromBlack({"--csv", "-", "white,raw.avi"});

    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(linesOf(run.out)[1], whiteRow("\"white,raw.avi\"", "xx2.jpg"));
    EXPECT_EQ(contentOf(pathOf("xx1.jpg")), "kept");
    EXPECT_TRUE(isJpegSnapshot(pathOf("xx2.jpg"), kWidth, kHeight));
}

// Past `ulimit -f` a write fails like one on a full disk; the program
// reports it instead of being ended by the signal for it.
TEST_F(SnapshotsTest, WriteFailureIsReportedAndLeavesNoPartOfTheFile) {
    RunSetup setup;
    // A 1024-byte limit on file size is below the JPEG's size, so the write fails with the text of
    // EFBIG. The row still appears with an empty snapshot field, and no partial file remains.
    setup.fileSizeLimit = 1024;
    const ScanRun run = scanFromBlack({"--out", "out", "--csv", "-", "white,raw.avi"}, setup);

    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(linesOf(run.err),
              std::vector<std::string>{"brelk-scan: out/xx1.jpg: File too large"});
    EXPECT_EQ(linesOf(run.out),
              (std::vector<std::string>{kHeader, whiteRow("\"white,raw.avi\"", "")}));
    EXPECT_TRUE(entriesOf(pathOf("out")).empty());
}

TEST_F(SnapshotsTest, MissingFolderIsMadeWithItsParents) {
    // A folder name with spaces whose parent does not exist either.
    const ScanRun run = scanFromBlack({"--out", "new/snaps of today", "white,raw.avi"});

    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(isJpegSnapshot(pathOf("new/snaps of today/xx1.jpg"), kWidth, kHeight));
}

TEST_F(SnapshotsTest, UnusableFolderIsRefusedBeforeAnyScan) {
    // The recording is a file, so a folder under it gives "Not a directory". The refusal comes
    // before the header is written, so standard output is empty.
    const ScanRun run =
        scanFromBlack({"--out", "white,raw.avi/snaps", "--csv", "-", "white,raw.avi"});

    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(linesOf(run.err),
              std::vector<std::string>{"brelk-scan: white,raw.avi/snaps: Not a directory"});
}

}  // namespace
