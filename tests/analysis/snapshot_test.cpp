#include "analysis/snapshot.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

class SnapshotTest : public ::testing::Test {
  protected:
    void SetUp() override {
        saveRequested = 0;
        imageNumber = 1;
        saveCooldown = 0;
        std::memset(saveFolder, 0, sizeof saveFolder);
        std::memset(fileName, 0, sizeof fileName);
    }

    static void setFolder(const std::string& folder) {
        std::memset(saveFolder, 0, sizeof saveFolder);
        std::memcpy(saveFolder, folder.data(), folder.size());
    }
};

TEST_F(SnapshotTest, VariationEqualToTheThresholdRequestsNothing) {
    evaluateTrigger(50000, 50000);
    EXPECT_EQ(saveRequested, 0);
    EXPECT_EQ(saveCooldown, 0);
    evaluateTrigger(50001, 50000);
    EXPECT_EQ(saveRequested, 1);
    EXPECT_EQ(saveCooldown, 20);
}

TEST_F(SnapshotTest, ContinuousMotionRequestsEveryTwentyPaints) {
    std::vector<int> requestingPaints;
    for (int paint = 1; paint <= 70; ++paint) {
        evaluateTrigger(1000, 10);
        if (takePendingSave() != nullptr) {
            requestingPaints.push_back(paint);
        }
    }
    EXPECT_EQ(requestingPaints, (std::vector<int>{1, 21, 41, 61}));
    EXPECT_EQ(imageNumber, 5);
}

TEST_F(SnapshotTest, CooldownCountsDownOnQuietPaintsToo) {
    evaluateTrigger(1000, 10);
    takePendingSave();
    for (int paint = 0; paint < 19; ++paint) {
        evaluateTrigger(0, 10);
    }
    EXPECT_EQ(saveCooldown, 1);
    evaluateTrigger(1000, 10);
    EXPECT_EQ(saveRequested, 1);
    EXPECT_EQ(saveCooldown, 20);
}

TEST_F(SnapshotTest, ManualRequestsIgnoreTheCooldownAndMergeUntilTaken) {
    evaluateTrigger(1000, 10);
    takePendingSave();
    requestSave();
    requestSave();
    EXPECT_EQ(saveCooldown, 20);
    EXPECT_NE(takePendingSave(), nullptr);
    EXPECT_EQ(takePendingSave(), nullptr);
    EXPECT_EQ(imageNumber, 3);
    EXPECT_EQ(saveCooldown, 20);
}

TEST_F(SnapshotTest, NothingDueLeavesTheNumberAlone) {
    EXPECT_EQ(takePendingSave(), nullptr);
    EXPECT_EQ(imageNumber, 1);
}

TEST_F(SnapshotTest, NamesCountFromOneInTheSaveFolder) {
    setFolder("/home/user/cams");
    requestSave();
    EXPECT_STREQ(takePendingSave(), "/home/user/cams/xx1.jpg");
    EXPECT_EQ(imageNumber, 2);
    EXPECT_EQ(saveRequested, 0);
    requestSave();
    EXPECT_STREQ(takePendingSave(), "/home/user/cams/xx2.jpg");
}

TEST_F(SnapshotTest, SeparatorIsAddedAlsoAfterATrailingOne) {
    setFolder("/");
    imageNumber = 42;
    requestSave();
    EXPECT_STREQ(takePendingSave(), "//xx42.jpg");
}

struct FallbackCase {
    const char* name;
    std::size_t folderLength;
    int number;
    bool fullName;
};

void PrintTo(const FallbackCase& c, std::ostream* os) {
    *os << c.name;
}

class SnapshotNameLength : public SnapshotTest,
                           public ::testing::WithParamInterface<FallbackCase> {};

TEST_P(SnapshotNameLength, NameNeverRunsPastItsBuffer) {
    const FallbackCase c = GetParam();
    const std::string folder = "/" + std::string(c.folderLength - 1, 'd');
    setFolder(folder);
    imageNumber = c.number;
    requestSave();
    const std::string tail = "xx" + std::to_string(c.number) + ".jpg";
    const std::string expected = c.fullName ? folder + "/" + tail : tail;
    EXPECT_EQ(takePendingSave(), expected);
    EXPECT_LT(std::strlen(fileName), sizeof fileName);
}

INSTANTIATE_TEST_SUITE_P(Cases, SnapshotNameLength,
                         ::testing::Values(
                             // folder + "/xx" + digits + ".jpg" + zero must fit in 256 bytes
                             FallbackCase{"ExactFit", 255 - 8, 1, true},
                             FallbackCase{"OneTooLong", 255 - 7, 1, false},
                             FallbackCase{"MoreDigitsNoLongerFit", 255 - 8, 10, false},
                             FallbackCase{"LongestFolderLargeNumber", 255, 999999999, false}),
                         [](const ::testing::TestParamInfo<FallbackCase>& info) {
                             return info.param.name;
                         });

TEST_F(SnapshotTest, MissingFolderGivesARelativeName) {
    requestSave();
    EXPECT_STREQ(takePendingSave(), "xx1.jpg");
}

TEST_F(SnapshotTest, SaveFolderIsTheWorkingDirectory) {
    char expected[4096];
    ASSERT_NE(getcwd(expected, sizeof expected), nullptr);
    std::memset(saveFolder, 'x', sizeof saveFolder);
    fillSaveFolder();
    EXPECT_STREQ(saveFolder, expected);
}

// The numbering in a working folder that holds snapshots already.
class SnapshotNumbering : public SnapshotTest {
  protected:
    void SetUp() override {
        SnapshotTest::SetUp();
        char pattern[] = "/tmp/snapshot-numbering-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(folder_);
    }
    void TearDown() override {
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(folder_);
    }
    void place(const std::string& name) const { std::ofstream(folder_ / name) << "earlier"; }

    std::filesystem::path folder_;
    std::filesystem::path previous_;
};

TEST_F(SnapshotNumbering, GoesOnAfterTheHighestSnapshotInTheFolder) {
    numberPastExistingSnapshots();
    EXPECT_EQ(imageNumber, 1) << "an empty folder";
    for (const char* name : {"xx3.jpg", "xx10.jpg", "xx70.jpg.tmp1-1", "xx99.JPG", "yy50.jpg"}) {
        place(name);
    }
    numberPastExistingSnapshots();
    EXPECT_EQ(imageNumber, 11);
    imageNumber = 40;
    numberPastExistingSnapshots();
    EXPECT_EQ(imageNumber, 40) << "the numbering never goes back";
}

TEST_F(SnapshotNumbering, TheLargestNumberTakenLeavesTheNumberingAlone) {
    place("xx2147483647.jpg");
    numberPastExistingSnapshots();
    EXPECT_EQ(imageNumber, 1);
}

TEST_F(SnapshotNumbering, ATakenNameMovesTheSnapshotPastTheSnapshotsThere) {
    requestSave();
    EXPECT_STREQ(takePendingSave(), "xx1.jpg");
    for (const char* name : {"xx1.jpg", "xx2.jpg", "xx5.jpg"}) {
        place(name);
    }
    EXPECT_STREQ(takeNameAfterTaken(), "xx6.jpg");
    EXPECT_EQ(imageNumber, 7);
    EXPECT_STREQ(takeNameAfterTaken(), "xx7.jpg") << "a name taken in a race is passed too";
    EXPECT_EQ(imageNumber, 8);
}

TEST_F(SnapshotNumbering, ASnapshotGivesUpAfterItsTriesAndTheNextTriesAfresh) {
    requestSave();
    ASSERT_NE(takePendingSave(), nullptr);
    int names = 1;
    while (takeNameAfterTaken() != nullptr) {
        ++names;
        ASSERT_LE(names, kNameTriesPerSnapshot);
    }
    EXPECT_EQ(names, kNameTriesPerSnapshot);
    EXPECT_EQ(imageNumber, kNameTriesPerSnapshot + 1) << "every name tried is used up";

    requestSave();
    ASSERT_NE(takePendingSave(), nullptr);
    EXPECT_NE(takeNameAfterTaken(), nullptr);
}

}  // namespace
