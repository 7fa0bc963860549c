/*
 * Gives each test a scratch folder under the temporary directory, named by prefix, process id and
 * test name so suites and tests running at once stay apart. It is emptied and made again with
 * snaps/ before the test and removed after it, and start runs brelk-watch there.
 */
#include "tests/watch/watch_test_folder.h"

#include <unistd.h>

#include <filesystem>

namespace fs = std::filesystem;

void WatchTestFolder::SetUp() {
    folder_ = (fs::temp_directory_path() /
               (prefix_ + "-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                  .string();
    fs::remove_all(folder_);
    fs::create_directories(folder_ + "/snaps");
}

void WatchTestFolder::TearDown() {
    fs::remove_all(folder_);
}

std::unique_ptr<WatchRun> WatchTestFolder::start(const std::vector<std::string>& arguments,
                                                 const WatchSetup& setup) const {
    return std::make_unique<WatchRun>(folder_, arguments, setup);
}
