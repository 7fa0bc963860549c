#pragma once

// A test of the real brelk-watch: each test gets a scratch folder of its own,
// with snaps/ in it, where the program is started and which is removed after
// the test.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/watch/watch_run.h"

class WatchTestFolder : public ::testing::Test {
  protected:
    // `prefix` keeps the folders of the suites that run at once apart.
    explicit WatchTestFolder(std::string prefix) : prefix_(std::move(prefix)) {}

    void SetUp() override;
    void TearDown() override;

    std::string inFolder(const std::string& name) const { return folder_ + "/" + name; }
    std::unique_ptr<WatchRun> start(const std::vector<std::string>& arguments,
                                    const WatchSetup& setup = {}) const;

    std::string folder_;

  private:
    std::string prefix_;
};
