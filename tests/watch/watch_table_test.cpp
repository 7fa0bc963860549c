#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "scan/csv_table.h"

namespace {

namespace fs = std::filesystem;

void writeOneRow(const std::string& file, const std::string& snapshot) {
    CsvTable table(CsvKind::Watch);
    std::string problem;
    ASSERT_TRUE(table.open(file, &problem)) << problem;
    std::int32_t zones[kZoneCount] = {};
    zones[24] = 900;
    table.write({"2026-07-15T14:00:00.250+02:00", "rtsp://cam, porch/live", snapshot, 21, 0.84,
                 60001, zones});
    ASSERT_TRUE(table.close(&problem)) << problem;
}

TEST(WatchTable, GoesOnOverStartsWithOneHeaderAndTheTimeFirst) {
    const fs::path file = fs::temp_directory_path() / ("watch-" + std::to_string(::getpid()));
    writeOneRow(file, "snaps/xx1.jpg");
    writeOneRow(file, "snaps/xx2.jpg");
    std::ifstream in(file);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    fs::remove(file);

    std::string header = "time,source,snapshot,frame,seconds,variation";
    for (int zone = 0; zone < kZoneCount; ++zone) {
        header += ",zone" + std::to_string(zone);
    }
    const std::string zones = ",0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,900\n";
    EXPECT_EQ(text, header + "\n" +
                        "2026-07-15T14:00:00.250+02:00,\"rtsp://cam, porch/live\",snaps/xx1.jpg,21,"
                        "0.840,60001" +
                        zones +
                        "2026-07-15T14:00:00.250+02:00,\"rtsp://cam, porch/live\",snaps/xx2.jpg,21,"
                        "0.840,60001" +
                        zones);
}

}  // namespace
