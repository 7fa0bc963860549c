// The table's file: never a recording, never through a link, never a file
// that is not a table of brelk-scan; whole rows also when a signal ends the
// scan.

#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/scan/scan_run.h"
#include "tests/scan/test_recordings.h"

namespace {

// Five fields then 25 zones, so each row, the header included, holds 29 commas.
constexpr int kFieldsARow = 5 + 25;

// The whole file as bytes; a missing file gives an empty string.
std::string contentOf(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

class TableFileTest : public ScanTest {
  protected:
    void SetUp() override {
        ScanTest::SetUp();
        makeWhiteRecording(pathOf("a.avi"), 30);
        // Kept so that each refused case can check that the recording's bytes were left untouched.
        recording = contentOf(pathOf("a.avi"));
        ASSERT_FALSE(recording.empty());
    }

  public:
    using ScanTest::pathOf;
    std::string recording;
};

struct RefusedTable {
    const char* name;
    // Makes what stands where the table is to go; returns its name.
    std::string (*prepare)(TableFileTest& test);
    // Builds the command line from the test and the name that prepare returned.
    std::vector<std::string> (*arguments)(const TableFileTest& test, const std::string& table);
    // What the line says after "brelk-scan: TABLE: ".
    const char* problem;
};

void PrintTo(const RefusedTable& c, std::ostream* os) {
    *os << c.name;
}

class RefusedTableFile : public TableFileTest,
                         public ::testing::WithParamInterface<RefusedTable> {};

// Refused before anything is scanned: no snapshot, nothing written over.
TEST_P(RefusedTableFile, ExitsWithTwoBeforeScanning) {
    const RefusedTable c = GetParam();
    const std::string table = c.prepare(*this);
    const ScanRun run = scan(c.arguments(*this, table));

    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(linesOf(run.err),
              std::vector<std::string>{"brelk-scan: " + table + ": " + c.problem});
    // Several cases name the recording itself as the table, so this catches a table written over
    // it.
    EXPECT_EQ(contentOf(pathOf("a.avi")), recording) << "the recording is left as it was";
    // With no --out, snapshots go to the working folder; no xx1.jpg shows that no scan took place.
    EXPECT_FALSE(std::filesystem::exists(pathOf("xx1.jpg")));
}

// The table is named after the recording made in SetUp, a.avi.
std::string theRecording(TableFileTest&) {
    return "a.avi";
}

// The link's target is relative and looks like a table, so only its being a link can cause the
// refusal.
std::string linkToATable(TableFileTest& test) {
    std::ofstream(test.pathOf("old.csv")) << "recording,snapshot,frame\n";
    std::filesystem::create_symlink("old.csv", test.pathOf("link.csv"));
    return "link.csv";
}

std::string linkToNothing(TableFileTest& test) {
    // A link whose target does not exist is refused as a link, not created through.
    std::filesystem::create_symlink("missing.csv", test.pathOf("dangling.csv"));
    return "dangling.csv";
}

std::string foreignFile(TableFileTest& test) {
    // A CSV file whose header is not brelk-scan's.
    std::ofstream(test.pathOf("notes.csv")) << "name,phone\n";
    return "notes.csv";
}

std::string namedPipe(TableFileTest& test) {
    ::mkfifo(test.pathOf("pipe.csv").c_str(), 0600);
    return "pipe.csv";
}

std::vector<std::string> tableThenAnotherRecording(const TableFileTest&, const std::string& table) {
    return {"--csv", table, "a.avi"};
}

// The table's name forgotten: the first recording is taken for it.
std::vector<std::string> forgottenName(const TableFileTest&, const std::string& table) {
    // b.avi does not exist: the command reads as if "--csv" had been put in front of the
    // recordings, taking a.avi for the table.
    return {"--csv", table, "b.avi"};
}

std::vector<std::string> sameFileAsAUri(const TableFileTest& test, const std::string& table) {
    return {"--csv", table, "file://" + test.pathOf(table)};
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedTableFile,
    ::testing::Values(
        RefusedTable{"ForgottenName", theRecording, forgottenName,
                     "exists and is not a table of brelk-scan; it is left as it is"},
        RefusedTable{"ARecordingToScan", theRecording, tableThenAnotherRecording,
                     "is also a recording to scan; the table needs a file of its own"},
        RefusedTable{"ARecordingNamedByUri", theRecording, sameFileAsAUri,
                     "is also a recording to scan; the table needs a file of its own"},
        RefusedTable{"LinkToATable", linkToATable, tableThenAnotherRecording,
                     "a symbolic link; the table is not written through it"},
        RefusedTable{"LinkToNothing", linkToNothing, tableThenAnotherRecording,
                     "a symbolic link; the table is not written through it"},
        RefusedTable{"NotATable", foreignFile, tableThenAnotherRecording,
                     "exists and is not a table of brelk-scan; it is left as it is"},
        RefusedTable{"NamedPipe", namedPipe, tableThenAnotherRecording,
                     "not a regular file; the table is not written there"}),
    [](const ::testing::TestParamInfo<RefusedTable>& info) { return info.param.name; });

TEST_F(TableFileTest, AnEarlierTableIsReplaced) {
    // Making the table, then appending a line that brelk-scan did not write.
    ASSERT_EQ(scan({"--no-snapshots", "--csv", "t.csv", "a.avi"}).exitCode, 0);
    const std::string first = contentOf(pathOf("t.csv"));
    std::ofstream(pathOf("t.csv"), std::ios::app) << "an older row\n";

    const ScanRun again = scan({"--no-snapshots", "--csv", "t.csv", "a.avi"});

    EXPECT_EQ(again.exitCode, 0) << again.err;
    // The second run leaves exactly the first run's bytes: the earlier table is replaced, not
    // added to.
    EXPECT_EQ(contentOf(pathOf("t.csv")), first);
}

struct StopCase {
    const char* name;
    int signal;
    int status;
    // Whether the scan gets to say where it stopped.
    bool said;
};

void PrintTo(const StopCase& c, std::ostream* os) {
    *os << c.name;
}

class StoppedScan : public ScanTest, public ::testing::WithParamInterface<StopCase> {};

// A scan long enough to be stopped in the middle: a row every 20 frames.
TEST_P(StoppedScan, EndsWithEveryRowWholeAndTheNextRecordingUnscanned) {
    // 6000 frames at 25 a second is four minutes of recording, far longer than the moment the
    // signal arrives.
    makeRecording(
        "videotestsrc pattern=ball motion=sweep num-buffers=6000 ! "
        "video/x-raw,width=160,height=120,framerate=25/1 ! jpegenc ! avimux",
        pathOf("long.avi"));
    RunSetup setup;
    setup.signal = GetParam().signal;
    // Sends the signal once the table holds the header and at least three rows.
    setup.sendWhen = [this] { return linesOf(contentOf(pathOf("t.csv"))).size() > 3; };
    const ScanRun run = scan(
        {"--no-snapshots", "--threshold", "0", "--csv", "t.csv", "long.avi", "long.avi"}, setup);

    // The status is 128 plus the signal's number: SIGINT 2 gives 130 and SIGTERM 15 gives 143.
    EXPECT_EQ(run.exitCode, GetParam().status);
    const std::vector<std::string> lines = linesOf(run.err);
    ASSERT_EQ(lines.size(), GetParam().said ? 1u : 0u) << run.err;
    if (GetParam().said) {
        EXPECT_EQ(lines[0].rfind("brelk-scan: long.avi: stopped by a signal after frame ", 0), 0u);
    }

    const std::string table = contentOf(pathOf("t.csv"));
    ASSERT_FALSE(table.empty());
    // A table ending in a newline has no half-written last row.
    EXPECT_EQ(table.back(), '\n');
    const std::vector<std::string> rows = linesOf(table);
    // 6000 / 20 = 300 rows for one recording alone; fewer shows the scan stopped early.
    EXPECT_LT(rows.size(), 6000u / 20) << "the scan went on to the end";
    for (const std::string& row : rows) {
        EXPECT_EQ(std::count(row.begin(), row.end(), ','), kFieldsARow - 1) << row;
    }
}

INSTANTIATE_TEST_SUITE_P(Signals, StoppedScan,
                         ::testing::Values(StopCase{"Interrupt", SIGINT, 130, true},
                                           StopCase{"Terminate", SIGTERM, 143, true},
                                           // Rows written whole leave no torn one.
                                           StopCase{"Kill", SIGKILL, 128 + SIGKILL, false}),
                         [](const ::testing::TestParamInfo<StopCase>& info) {
                             return info.param.name;
                         });

}  // namespace
