// A watch's table: added to over many starts, and only when it is one that
// a watch wrote.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "scan/csv_table.h"

namespace {

namespace fs = std::filesystem;

std::string watchHeader() {
    std::string header = "time,source,snapshot,frame,seconds,variation";
    for (int zone = 0; zone < kZoneCount; ++zone) {
        header += ",zone" + std::to_string(zone);
    }
    return header + "\n";
}

const std::string kRowEnd = "0.840,60001,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,900\n";

std::string rowOf(const std::string& snapshot) {
    return "2026-07-15T14:00:00.250+02:00,\"rtsp://cam, porch/live\"," + snapshot + ",21," +
           kRowEnd;
}

std::string contentOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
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
        CsvTable table(CsvKind::Watch);
        std::string problem;
        if (!table.open(file, recordings, &problem)) {
            return problem;
        }
        std::int32_t zones[kZoneCount] = {};
        zones[24] = 900;
        table.write({"2026-07-15T14:00:00.250+02:00", "rtsp://cam, porch/live", snapshot, 21, 0.84,
                     60001, zones});
        EXPECT_TRUE(table.close(&problem)) << problem;
        return {};
    }

    fs::path folder_;
};

TEST_F(WatchTable, GoesOnOverStartsWithOneHeaderAndTheTimeFirst) {
    const fs::path file = folder_ / "found.csv";
    EXPECT_EQ(writeOneRow(file, "snaps/xx1.jpg"), "");
    EXPECT_EQ(writeOneRow(file, "snaps/xx2.jpg"), "");
    EXPECT_EQ(contentOf(file), watchHeader() + rowOf("snaps/xx1.jpg") + rowOf("snaps/xx2.jpg"));
}

// A row that a full disk cut short stays apart from the next one.
TEST_F(WatchTable, ARowCutShortIsEndedBeforeTheNext) {
    const fs::path file = folder_ / "found.csv";
    std::ofstream(file, std::ios::binary) << watchHeader() << "2026-07-15T13:59:59.000+02:00,cam";
    EXPECT_EQ(writeOneRow(file, "xx1.jpg"), "");
    EXPECT_EQ(contentOf(file),
              watchHeader() + "2026-07-15T13:59:59.000+02:00,cam\n" + rowOf("xx1.jpg"));
}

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
    const bool link = fs::is_symlink(file);
    const std::string before = link ? contentOf(folder_ / "real.csv") : contentOf(file);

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
                        std::ofstream(file) << "recording,snapshot,frame,seconds,variation\n";
                    },
                    "exists and is not a table of brelk-watch; it is left as it is"},
        RefusedCase{"AnEmptyFile", [](const fs::path& file) { std::ofstream{file}; },
                    "exists and is not a table of brelk-watch; it is left as it is"},
        RefusedCase{"LinkToAWatchTable",
                    [](const fs::path& file) {
                        std::ofstream(file.parent_path() / "real.csv") << watchHeader();
                        fs::create_symlink("real.csv", file);
                    },
                    "a symbolic link; the table is not written through it"},
        RefusedCase{"TheRecordingWatched",
                    [](const fs::path& file) { std::ofstream(file) << watchHeader(); },
                    "is also the recording watched; the table needs a file of its own", true}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return info.param.name; });

}  // namespace
