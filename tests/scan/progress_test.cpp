/*
 * Checks brelk-scan's progress report over a 30-frame white recording scanned twice. With standard
 * error in a file, nothing is written there; on a terminal, each recording gets a line redrawn in
 * place after a carriage return, ending at 30 of 30 frames and no time left.
 */
#include <string>

#include "tests/scan/scan_run.h"
#include "tests/scan/test_recordings.h"

namespace {

class ProgressTest : public ScanTest {
  protected:
    void SetUp() override {
        ScanTest::SetUp();
        makeWhiteRecording(pathOf("white.avi"), 30);
    }
};

TEST_F(ProgressTest, NoneWhileStandardErrorIsAFile) {
    const ScanRun run = scan({"--no-snapshots", "--csv", "table.csv", "white.avi", "white.avi"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
}

TEST_F(ProgressTest, OneLineARecordingRedrawnInPlaceOnATerminal) {
    RunSetup setup;
    setup.stderrOnTerminal = true;
    const ScanRun run =
        scan({"--no-snapshots", "--csv", "table.csv", "white.avi", "white.avi"}, setup);

    EXPECT_EQ(run.exitCode, 0);
    // The terminal shows each line end as "\r\n".
    const std::string finished = "white.avi: 30 of 30 frames, ";
    const std::size_t first = run.err.find("\r" + finished);
    ASSERT_NE(first, std::string::npos) << run.err;
    // Searching from just past the first finished line shows that each of the two recordings gets
    // one.
    const std::size_t second = run.err.find("\r" + finished, first + 1);
    ASSERT_NE(second, std::string::npos) << run.err;
    EXPECT_NE(run.err.find(" frames/s, 0:00 left\r\n", first), std::string::npos) << run.err;
    EXPECT_EQ(run.err.substr(run.err.size() - 2), "\r\n");
}

}  // namespace
