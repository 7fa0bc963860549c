#include "watch/snapshot_retention.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

#include "tests/support/repeat_until.h"
#include "tests/support/small_file_system.h"
#include "tests/support/text_files.h"

namespace {

namespace fs = std::filesystem;
using std::chrono::minutes;
using std::chrono::seconds;

constexpr std::uint64_t kKiB = 1024;
constexpr std::uint64_t kMiB = 1024 * kKiB;

class RetentionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = (fs::temp_directory_path() /
                   ("retention-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                      .string();
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        messages_ = std::tmpfile();
    }
    void TearDown() override {
        std::fclose(messages_);
        fs::remove_all(folder_);
    }

    std::string path(const std::string& name) const { return folder_ + "/" + name; }
    void snapshot(int number, std::uint64_t bytes) {
        writeFileOfSize(path("xx" + std::to_string(number) + ".jpg"), bytes);
    }
    std::set<std::string> entries() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_)) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }
    // Removing runs on the retention's thread.
    bool becomes(const std::set<std::string>& names) const {
        return pollUntil([&] { return entries() == names; }, seconds(5));
    }
    std::vector<std::string> lines() const {
        std::fflush(messages_);
        std::rewind(messages_);
        std::string text;
        for (int character; (character = std::fgetc(messages_)) != EOF;) {
            text += static_cast<char>(character);
        }
        return linesOf(text);
    }

    std::string folder_;
    std::FILE* messages_ = nullptr;
};

// Only what it writes is its own: "xx", a number as it writes numbers,
// ".jpg", a plain file.
TEST_F(RetentionTest, KeepsTheNewestOfItsOwnAndTouchesNothingElse) {
    for (int number = 1; number <= 5; ++number) {
        snapshot(number, 8 * kKiB);
    }
    for (const char* foreign :
         {"notes.txt", "xx01.jpg", "xx0.jpg", "xx6.jpeg", "XX7.jpg", "xx11.jpg.tmp", "xx-3.jpg"}) {
        writeFileOfSize(path(foreign), 8 * kKiB);
    }
    fs::create_directory(path("xx8.jpg"));
    fs::create_symlink("notes.txt", path("xx9.jpg"));
    const std::set<std::string> foreign = {"notes.txt", "xx01.jpg", "xx0.jpg",
                                           "xx6.jpeg",  "XX7.jpg",  "xx11.jpg.tmp",
                                           "xx-3.jpg",  "xx8.jpg",  "xx9.jpg"};
    SnapshotRetention retention(folder_, {2, 0, {true, 0}}, messages_);
    std::string problem;
    ASSERT_TRUE(retention.start(&problem)) << problem;

    std::set<std::string> expected = foreign;
    expected.insert({"xx4.jpg", "xx5.jpg"});
    EXPECT_TRUE(becomes(expected));

    snapshot(10, 8 * kKiB);
    retention.written(folder_ + "/xx10.jpg");
    expected.erase("xx4.jpg");
    expected.insert("xx10.jpg");
    EXPECT_TRUE(becomes(expected));
    EXPECT_EQ(contentOf(path("xx9.jpg")).size(), 8 * kKiB);
    EXPECT_EQ(lines(), std::vector<std::string>{});
}

TEST_F(RetentionTest, KeepBytesTakesTheOldestFirstButNeverTheNewest) {
    for (int number = 1; number <= 4; ++number) {
        snapshot(number, 8 * kKiB);
    }
    SnapshotRetention retention(folder_, {0, 20 * kKiB, {true, 0}}, messages_);
    std::string problem;
    ASSERT_TRUE(retention.start(&problem)) << problem;
    EXPECT_TRUE(becomes({"xx3.jpg", "xx4.jpg"}));

    snapshot(5, 64 * kKiB);
    retention.written(path("xx5.jpg"));
    EXPECT_TRUE(becomes({"xx5.jpg"}));
}

TEST_F(RetentionTest, AFolderThatCannotBeReadIsRefused) {
    SnapshotRetention retention(path("missing"), {}, messages_);
    std::string problem;
    EXPECT_FALSE(retention.start(&problem));
    EXPECT_EQ(problem, "No such file or directory");
}

// On a real small file system: 4 MiB, of which another program's file
// takes 2.5 and the snapshots 1.
TEST_F(RetentionTest, BelowTheFreeFloorTheOldestGoThenSavingWaitsWithALineAMinute) {
    const SmallFileSystem disk(folder_, 4 * kMiB);
    if (!disk.mounted()) {
        GTEST_SKIP() << "mounting a tmpfs needs root";
    }
    writeFileOfSize(path("other program's"), 5 * kMiB / 2);
    for (int number = 1; number <= 4; ++number) {
        snapshot(number, 256 * kKiB);
    }
    // 40 % is 1.6 MiB; removing all but the newest leaves 1.25 MiB free.
    SnapshotRetention retention(folder_, {0, 0, {true, 40}}, messages_);
    std::string problem;
    ASSERT_TRUE(retention.start(&problem)) << problem;
    ASSERT_TRUE(becomes({"other program's", "xx4.jpg"}));

    const auto start = SnapshotRetention::Clock::now();
    ASSERT_TRUE(pollUntil([&] { return !retention.maySave(start); }, seconds(5)));
    EXPECT_FALSE(retention.maySave(start + seconds(30)));
    EXPECT_FALSE(retention.maySave(start + seconds(59)));
    EXPECT_FALSE(retention.maySave(start + minutes(1)));
    const std::string held =
        "brelk-watch: " + folder_ +
        ": 1.3 MB free, less than the 1.6 MB to keep free, and no older snapshot "
        "left to remove: snapshot not saved";
    EXPECT_EQ(lines(), (std::vector<std::string>{held, held + " (2 more not saved before it)"}));

    // Space that others free is seen within a second or two.
    fs::remove(path("other program's"));
    const auto later = start + minutes(2);
    EXPECT_TRUE(pollUntil([&] { return retention.maySave(later); }, seconds(5)));
    EXPECT_EQ(entries(), std::set<std::string>{"xx4.jpg"});
    EXPECT_EQ(lines().back().rfind("brelk-watch: " + folder_ + ": saving again", 0), 0u)
        << lines().back();
}

}  // namespace
