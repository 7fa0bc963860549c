#pragma once

// The real brelk-scan, run in a folder of its own with its output caught.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/text_files.h"

struct RunSetup {
    // The working folder.
    std::string folder;
    // Standard error on a terminal instead of a file.
    bool stderrOnTerminal = false;
    // Largest file the program may write, as `ulimit -f` sets it; 0: none.
    long fileSizeLimit = 0;
    // Run as the user nobody where the suite runs as root, so that the
    // permissions the test sets bind it (tests/support/unprivileged.h).
    bool byWorker = false;
    // Sent once `sendWhen` holds, looked at every 10 ms while the program runs.
    int signal = 0;
    std::function<bool()> sendWhen;
};

struct ScanRun {
    // 128 + the signal's number when a signal ended it.
    int exitCode;
    std::string out;
    std::string err;
    // The most memory the program itself held at once (not its children's).
    long largestResidentKilobytes = 0;
};

// Fails the test, and ends the program, when it runs longer than a minute.
ScanRun runScan(const std::vector<std::string>& arguments, const RunSetup& setup);

// The bytes of a BMP snapshot of `width` x `height`: 54 bytes of headers
// and its rows of three bytes a pixel, each padded to four bytes.
long bmpSnapshotBytes(int width, int height);

// Whether the file is a whole JPEG of `width` x `height` pixels, all of
// them within `tolerance` of `grey` when that is given.
::testing::AssertionResult isJpegSnapshot(const std::string& path, int width, int height,
                                          int grey = -1, int tolerance = 2);

// A fresh working folder for each test, removed afterwards.
class ScanTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    std::string pathOf(const std::string& name) const { return folder_ + "/" + name; }
    ScanRun scan(const std::vector<std::string>& arguments, RunSetup setup = {});

  private:
    std::string folder_;
};
