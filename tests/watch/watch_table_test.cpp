// A watch's table: added to over many starts, and only when it is one that
// a watch wrote.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "scan/csv_table.h"
#include "tests/support/text_files.h"

namespace {

namespace fs = std::filesystem;

// The header a watch table starts with: six fixed columns, then one column for each zone, zone0 up
// to zone(kZoneCount-1), and a final newline.
std::string watchHeader() {
    std::string header = "time,source,snapshot,frame,seconds,variation";
    for (int zone = 0; zone < kZoneCount; ++zone) {
        header += ",zone" + std::to_string(zone);
    }
    return header + "\n";
}

// Everything after the frame column in the rows these tests write: seconds 0.84 printed with three
// decimals as 0.840, then variation 60001, then the zone values in order, all 0 but the 900 set at
// zones[24].
const std::string kRowEnd = "0.840,60001,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,900\n";

// The exact line a table writes for `snapshot` with the values the writers here pass: the source
// holds a comma, so it comes out quoted, and the frame is 21.
std::string rowOf(const std::string& snapshot) {
    return "2026-07-15T14:00:00.250+02:00,\"rtsp://cam, porch/live\"," + snapshot + ",21," +
           kRowEnd;
}

class WatchTable : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("watch-table-" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        fs::create_directory(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    // Opens the table, adds one row and closes it; the problem when the
    // table was refused.
    std::string writeOneRow(const fs::path& file, const std::string& snapshot,
                            const std::vector<std::string>& recordings = {}) {
        // A new table on each call, so each row comes from a fresh open, as after a restart of the
        // watch.
        CsvTable table(CsvKind::Watch);
        std::string problem;
        if (!table.open(file, recordings, &problem)) {
            return problem;
        }
        // Must agree with kRowEnd: every zone 0 except index 24.
        std::int32_t zones[kZoneCount] = {};
        zones[24] = 900;
        table.write({"2026-07-15T14:00:00.250+02:00", "rtsp://cam, porch/live", snapshot, 21, 0.84,
                     60001, zones});
        // A failed close is reported here but the empty string is still returned, because only a
        // refused open counts as the problem this helper returns.
        EXPECT_TRUE(table.close(&problem)) << problem;
        return {};
    }

    fs::path folder_;
};

// The second open finds the header the first one wrote and adds no other, and each row begins with
// its time column.
TEST_F(WatchTable, GoesOnOverStartsWithOneHeaderAndTheTimeFirst) {
    const fs::path file = folder_ / "found.csv";
    EXPECT_EQ(writeOneRow(file, "snaps/xx1.jpg"), "");
    EXPECT_EQ(writeOneRow(file, "snaps/xx2.jpg"), "");
    EXPECT_EQ(contentOf(file), watchHeader() + rowOf("snaps/xx1.jpg") + rowOf("snaps/xx2.jpg"));
}

// A row that a full disk cut short stays apart from the next one.
TEST_F(WatchTable, ARowCutShortIsEndedBeforeTheNext) {
    const fs::path file = folder_ / "found.csv";
    // A header and then a row with no newline, as left when a write stopped partway.
    std::ofstream(file, std::ios::binary) << watchHeader() << "2026-07-15T13:59:59.000+02:00,cam";
    EXPECT_EQ(writeOneRow(file, "xx1.jpg"), "");
    // The open ends the cut row with a newline before the new row, so the fragment stays a line of
    // its own.
    EXPECT_EQ(contentOf(file),
              watchHeader() + "2026-07-15T13:59:59.000+02:00,cam\n" + rowOf("xx1.jpg"));
}

// Two watches on one table each add their rows at its end, whoever made it.
TEST_F(WatchTable, TwoWatchesOnOneTableKeepEachOthersRows) {
    const fs::path file = folder_ / "two.csv";
    std::int32_t zones[kZoneCount] = {};
    zones[24] = 900;
    const auto row = [&](CsvTable& table, const std::string& snapshot) {
        table.write({"2026-07-15T14:00:00.250+02:00", "rtsp://cam, porch/live", snapshot, 21, 0.84,
                     60001, zones});
    };
    // Both tables are open on the same file at once. Neither writes a second header, and each
    // write lands at the file's end as it is at that moment, so the three rows come out in the
    // order they were written.
    CsvTable maker(CsvKind::Watch);
    CsvTable finder(CsvKind::Watch);
    std::string problem;
    ASSERT_TRUE(maker.open(file, {}, &problem)) << problem;
    ASSERT_TRUE(finder.open(file, {}, &problem)) << problem;
    row(maker, "a/xx1.jpg");
    row(finder, "b/xx1.jpg");
    row(maker, "a/xx2.jpg");
    EXPECT_EQ(contentOf(file),
              watchHeader() + rowOf("a/xx1.jpg") + rowOf("b/xx1.jpg") + rowOf("a/xx2.jpg"));
}

// Log rotation's copytruncate empties the table under a running watch; the
// rows go on at its beginning, after the header.
TEST_F(WatchTable, ATableEmptiedUnderTheWatchStartsAgainWithItsHeader) {
    const fs::path file = folder_ / "rotated.csv";
    CsvTable table(CsvKind::Watch);
    std::string problem;
    ASSERT_TRUE(table.open(file, {}, &problem)) << problem;
    std::int32_t zones[kZoneCount] = {};
    zones[24] = 900;
    table.write({"2026-07-15T14:00:00.250+02:00", "rtsp://cam, porch/live", "xx1.jpg", 21, 0.84,
                 60001, zones});
    // Emptied the way copytruncate does it while the table is still open; the next write finds the
    // file empty and puts the header first again.
    fs::resize_file(file, 0);
    table.write({"2026-07-15T14:00:00.250+02:00", "rtsp://cam, porch/live", "xx2.jpg", 21, 0.84,
                 60001, zones});
    EXPECT_EQ(contentOf(file), watchHeader() + rowOf("xx2.jpg"));
}

// A file as it is found before the open (`before`) and the whole file expected once one row has
// been added (`after`).
struct FoundCase {
    const char* name;
    std::string before;
    std::string after;
};

// Gives gtest a case's name to print instead of its bytes, which may be hundreds of NULs.
void PrintTo(const FoundCase& c, std::ostream* os) {
    *os << c.name;
}

class FoundWatchTable : public WatchTable, public ::testing::WithParamInterface<FoundCase> {};

// What a start finds where an earlier table was cut, and what it leaves.
TEST_P(FoundWatchTable, IsTakenAsATable) {
    const fs::path file = folder_ / "found.csv";
    std::ofstream(file, std::ios::binary) << GetParam().before;
    EXPECT_EQ(writeOneRow(file, "xx1.jpg"), "");
    EXPECT_EQ(contentOf(file), GetParam().after);
}

// A run of NUL bytes, such as a writer that went on at its old offset after the file was emptied
// leaves in front of its rows.
const std::string kNulBytes(300, '\0');

// An empty file, or one of only NULs, gets the header and the row as a new table would, with the
// NULs dropped. Rows after NULs are kept, and a header is added only when none follows them yet.
INSTANTIATE_TEST_SUITE_P(
    Cases, FoundWatchTable,
    ::testing::Values(FoundCase{"AnEmptyFile", "", watchHeader() + rowOf("xx1.jpg")},
                      FoundCase{"OnlyNulBytes", kNulBytes, watchHeader() + rowOf("xx1.jpg")},
                      // An older watch went on at its place after copytruncate: its rows
                      // are kept, and the next ones come after a header.
                      FoundCase{"RowsAfterNulBytes", kNulBytes + rowOf("xx7.jpg"),
                                kNulBytes + rowOf("xx7.jpg") + watchHeader() + rowOf("xx1.jpg")},
                      FoundCase{"RowsAfterNulBytesAndAHeader",
                                kNulBytes + rowOf("xx7.jpg") + watchHeader() + rowOf("xx8.jpg"),
                                kNulBytes + rowOf("xx7.jpg") + watchHeader() + rowOf("xx8.jpg") +
                                    rowOf("xx1.jpg")}),
    [](const ::testing::TestParamInfo<FoundCase>& info) { return info.param.name; });

// A clock the test moves.
std::chrono::steady_clock::time_point testNow;
// Given to the tables under test in place of the steady clock, so the one-message-a-minute rule
// follows testNow. It is never reset, so only the steps between its changes matter.
std::chrono::steady_clock::time_point testClock() {
    return testNow;
}

class FailingWatchTable : public WatchTable {
  protected:
    void SetUp() override {
        WatchTable::SetUp();
        // Ignored, so a write past the file-size limit fails with "File too large" instead of the
        // signal ending the test process; TearDown puts the old handler back.
        previousXfsz_ = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &limit_);
        // The table's messages go to this temporary file, and messages() reads them back.
        messages_ = std::tmpfile();
    }
    void TearDown() override {
        ::setrlimit(RLIMIT_FSIZE, &limit_);
        std::signal(SIGXFSZ, previousXfsz_);
        std::fclose(messages_);
        WatchTable::TearDown();
    }
    // Lowers only the soft limit, so unlimitFiles can raise it again to what SetUp read.
    void limitFilesTo(rlim_t bytes) {
        rlimit small = limit_;
        small.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &small);
    }
    void unlimitFiles() { ::setrlimit(RLIMIT_FSIZE, &limit_); }
    std::vector<std::string> messages() {
        // Flushed so that everything the table printed is in the file. Rewinding each time makes
        // every call return all lines said so far, not only the new ones.
        std::fflush(messages_);
        std::rewind(messages_);
        std::string text;
        for (int c; (c = std::fgetc(messages_)) != EOF;) {
            text += static_cast<char>(c);
        }
        return linesOf(text);
    }
    void row(CsvTable& table, const std::string& snapshot) {
        std::int32_t zones[kZoneCount] = {};
        zones[24] = 900;
        table.write({"2026-07-15T14:00:00.250+02:00", "rtsp://cam, porch/live", snapshot, 21, 0.84,
                     60001, zones});
    }

    std::FILE* messages_ = nullptr;

  private:
    rlimit limit_{};
    void (*previousXfsz_)(int) = SIG_DFL;
};

// A full disk or a file-size limit: each failed row is said at once, at most
// a line a minute, and the rows after it are written once there is room
// again, the row cut short left on a line of its own.
TEST_F(FailingWatchTable, SaysAFailedRowAtOnceAndWritesTheNextOnesOnceThereIsRoom) {
    const fs::path file = folder_ / "full.csv";
    CsvTable table(CsvKind::Watch, messages_, testClock);
    std::string problem;
    ASSERT_TRUE(table.open(file, {}, &problem)) << problem;
    row(table, "xx1.jpg");
    const std::string before = contentOf(file);

    // Room for 40 more bytes. The xx2 row is cut after 40 bytes and fails, which is said at once.
    // xx3 fails in the same minute and is only counted; after 61 s xx4 fails and both are said in
    // one line. With room again, xx5 goes after a newline that ends the cut row, xx6 follows, and
    // the recovery is said once.
    limitFilesTo(before.size() + 40);
    row(table, "xx2.jpg");
    EXPECT_EQ(messages(), std::vector<std::string>{"brelk-watch: " + file.string() +
                                                   ": File too large: 1 row not written"});
    row(table, "xx3.jpg");
    testNow += std::chrono::seconds(61);
    row(table, "xx4.jpg");
    unlimitFiles();
    row(table, "xx5.jpg");
    testNow += std::chrono::seconds(61);
    row(table, "xx6.jpg");

    EXPECT_EQ(contentOf(file),
              before + rowOf("xx2.jpg").substr(0, 40) + "\n" + rowOf("xx5.jpg") + rowOf("xx6.jpg"));
    EXPECT_EQ(messages(),
              (std::vector<std::string>{
                  "brelk-watch: " + file.string() + ": File too large: 1 row not written",
                  "brelk-watch: " + file.string() + ": File too large: 2 more rows not written",
                  "brelk-watch: " + file.string() + ": rows written again"}));
    // close still fails and counts all three lost rows, xx2, xx3 and xx4, even though later rows
    // were written.
    EXPECT_FALSE(table.close(&problem));
    EXPECT_EQ(problem, "File too large; 3 rows not written in all");
}

// `--csv - | head -1`: the reader is gone; that is said at once, not at the
// end.
TEST_F(FailingWatchTable, SaysAClosedPipeAtOnce) {
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    ::close(pipe[0]);
    // Ignored, so writing into a pipe with no reader fails with "Broken pipe" instead of killing
    // the test process.
    const auto previousPipe = std::signal(SIGPIPE, SIG_IGN);
    // Pending output is flushed before stdout is pointed at the pipe, and the real stdout is kept
    // in `output` so it can be put back afterwards.
    std::fflush(stdout);
    const int output = ::dup(STDOUT_FILENO);
    ::dup2(pipe[1], STDOUT_FILENO);
    ::close(pipe[1]);

    CsvTable table(CsvKind::Watch, messages_, testClock);
    std::string problem;
    // "-" makes the table write to stdout, which is now the pipe with no reader.
    const bool opened = table.open("-", {}, &problem);
    row(table, "xx1.jpg");
    // Read before close, so the message is shown to come with the failed row and not at the end.
    const std::vector<std::string> said = messages();
    const bool closed = table.close(&problem);

    ::dup2(output, STDOUT_FILENO);
    ::close(output);
    std::signal(SIGPIPE, previousPipe);
    EXPECT_TRUE(opened);
    EXPECT_EQ(said, std::vector<std::string>{"brelk-watch: -: Broken pipe: 1 row not written"});
    EXPECT_FALSE(closed);
}

// One file that open must refuse: how it is made, the exact problem text open gives, and whether
// it is also passed as the watched recording.
struct RefusedCase {
    const char* name;
    // Makes what stands at `file`.
    void (*prepare)(const fs::path& file);
    const char* problem;
    // The file is also given as the source to watch.
    bool isTheSource = false;
};

void PrintTo(const RefusedCase& c, std::ostream* os) {
    *os << c.name;
}

class RefusedWatchTable : public WatchTable, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedWatchTable, IsLeftAsItWas) {
    const fs::path file = folder_ / "found.csv";
    GetParam().prepare(file);
    // Through a link the content that is checked is the target's, real.csv, because a write
    // through the link would show up there.
    const bool link = fs::is_symlink(file);
    const std::string before = link ? contentOf(folder_ / "real.csv") : contentOf(file);

    // The recording list holds the table's own path only in the isTheSource case; otherwise it
    // holds an unrelated name.
    const std::vector<std::string> source{GetParam().isTheSource ? file : folder_ / "garden.mkv"};
    EXPECT_EQ(writeOneRow(file, "xx1.jpg", source), GetParam().problem);
    EXPECT_EQ(link ? contentOf(folder_ / "real.csv") : contentOf(file), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedWatchTable,
    ::testing::Values(
        RefusedCase{"SomeOtherFile",
                    [](const fs::path& file) { std::ofstream(file) << "name,phone\n"; },
                    "exists and is not a table of brelk-watch; it is left as it is"},
        RefusedCase{"AScansTable",
                    [](const fs::path& file) {
                        // The header of another kind of table, which open also refuses.
                        std::ofstream(file) << "recording,snapshot,frame,seconds,variation\n";
                    },
                    "exists and is not a table of brelk-watch; it is left as it is"},
        RefusedCase{"SomethingElseAfterNulBytes",
                    [](const fs::path& file) {
                        // NULs followed by something that is not a watch header. Rows after NULs
                        // are accepted, but this is refused.
                        std::ofstream(file, std::ios::binary)
                            << std::string(40, '\0') << "name,phone\n";
                    },
                    "exists and is not a table of brelk-watch; it is left as it is"},
        RefusedCase{"LinkToAWatchTable",
                    [](const fs::path& file) {
                        std::ofstream(file.parent_path() / "real.csv") << watchHeader();
                        // A relative link, resolved in the same folder, so it points at the
                        // real.csv beside it.
                        fs::create_symlink("real.csv", file);
                    },
                    "a symbolic link; the table is not written through it"},
        RefusedCase{"TheRecordingWatched",
                    [](const fs::path& file) { std::ofstream(file) << watchHeader(); },
                    "is also the recording watched; the table needs a file of its own", true}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return info.param.name; });

}  // namespace
