// brelk-scan decoding each recording in segments at once against the same
// run in one decoder: the same table, the same snapshots under the same
// numbers, over several recordings of one run.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/scan/scan_run.h"
#include "tests/scan/test_recordings.h"
#include "tests/support/text_files.h"

namespace {

// Long enough at 320 x 240 for eight segments at once under the largest
// frame budget, 1 GiB; a low threshold gives a snapshot every 20 frames
// while the ball crosses the band.
constexpr char kFrames[] = "600";

std::vector<std::string> scanArguments(const std::string& segments) {
    return {"--segments", segments,         "--threshold", "3000",
            "--out",      "out" + segments, "--csv",       "table" + segments + ".csv",
            "ball.mp4",   "ball.avi"};
}

TEST_F(ScanTest, SegmentsGiveTheTableAndSnapshotsOfOneRun) {
    const std::string ball = std::string("videotestsrc pattern=ball motion=sweep num-buffers=") +
                             kFrames + " ! video/x-raw,width=320,height=240,framerate=25/1 ! ";
    makeRecording(ball + "x264enc speed-preset=ultrafast bframes=2 key-int-max=20 ! mp4mux",
                  pathOf("ball.mp4"));
    makeRecording(ball + "avenc_mpeg4 gop-size=15 ! avimux", pathOf("ball.avi"));

    const ScanRun one = scan(scanArguments("1"));
    const ScanRun eight = scan(scanArguments("8"));

    ASSERT_EQ(one.exitCode, 0) << one.err;
    EXPECT_EQ(eight.exitCode, 0) << eight.err;
    std::vector<std::string> rows = linesOf(contentOf(pathOf("table1.csv")));
    ASSERT_GT(rows.size(), 20u);
    std::vector<std::string> segmentedRows = linesOf(contentOf(pathOf("table8.csv")));
    ASSERT_EQ(segmentedRows.size(), rows.size());
    for (std::size_t at = 1; at < rows.size(); ++at) {
        const std::string snapshot = rows[at].substr(rows[at].find(",out1/") + 6);
        EXPECT_EQ(segmentedRows[at], rows[at].replace(rows[at].find(",out1/"), 6, ",out8/"));
        const std::string name = snapshot.substr(0, snapshot.find(','));
        EXPECT_EQ(contentOf(pathOf("out8/" + name)), contentOf(pathOf("out1/" + name))) << name;
    }
}

}  // namespace
