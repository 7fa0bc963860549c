#pragma once

// The real brelk-scan, run in a folder of its own with its output caught.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

struct RunSetup {
    // The working folder.
    std::string folder;
    // Standard error on a terminal instead of a file.
    bool stderrOnTerminal = false;
    // Largest file the program may write, as `ulimit -f` sets it; 0: none.
    long fileSizeLimit = 0;
    // Sent once `sendWhen` holds, looked at every 10 ms while the program runs.
    int signal = 0;
    std::function<bool()> sendWhen;
};

struct ScanRun {
    // 128 + the signal's number when a signal ended it.
    int exitCode;
    std::string out;
    std::string err;
};

// Fails the test, and ends the program, when it runs longer than a minute.
ScanRun runScan(const std::vector<std::string>& arguments, const RunSetup& setup);

std::vector<std::string> linesOf(const std::string& text);

// The bytes of a snapshot of `width` x `height`: a BMP's 54 bytes of
// headers and its rows of three bytes a pixel, each padded to four bytes.
long snapshotBytes(int width, int height);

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
