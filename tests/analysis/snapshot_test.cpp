/*
 * Exercises the snapshot request and naming state, which lives in globals reset by each fixture.
 * evaluateTrigger compares a variation with a threshold and asks for a snapshot under a 20-paint
 * cooldown. requestSave asks by hand. takePendingSave hands out the due snapshot with its file
 * name and advances imageNumber. numberPastExistingSnapshots and saveUnderFreeName keep names
 * clear of files already in the folder, trying candidate names through a writer callback.
 */
#include "analysis/snapshot.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

class SnapshotTest : public ::testing::Test {
  protected:
    // The state is global and shared by all tests, so each field is reset here.
    void SetUp() override {
        saveRequested = 0;
        imageNumber = 1;
        saveCooldown = 0;
        lastNumberUsed = false;
        chooseSaveFolder("");
        std::memset(fileName, 0, sizeof fileName);
    }

    // Zero-fills first so that the copied folder stays terminated. The folder must be shorter than
    // saveFolder.
    static void setFolder(const std::string& folder) {
        std::memset(saveFolder, 0, sizeof saveFolder);
        std::memcpy(saveFolder, folder.data(), folder.size());
    }
};

TEST_F(SnapshotTest, VariationEqualToTheThresholdRequestsNothing) {
    // Only a variation strictly above the threshold asks for a snapshot and starts the cooldown.
    evaluateTrigger(50000, 50000);
    EXPECT_EQ(saveRequested, 0);
    EXPECT_EQ(saveCooldown, 0);
    evaluateTrigger(50001, 50000);
    EXPECT_EQ(saveRequested, 1);
    EXPECT_EQ(saveCooldown, 20);
}

// Constant motion: the request of paint 1 is taken at once, paints 2 to 20 fall in the cooldown,
// and so on, giving four snapshots and imageNumber 5.
TEST_F(SnapshotTest, ContinuousMotionRequestsEveryTwentyPaints) {
    std::vector<int> requestingPaints;
    for (int paint = 1; paint <= 70; ++paint) {
        evaluateTrigger(1000, 10);
        if (takePendingSave()) {
            requestingPaints.push_back(paint);
        }
    }
    EXPECT_EQ(requestingPaints, (std::vector<int>{1, 21, 41, 61}));
    EXPECT_EQ(imageNumber, 5);
}

// The cooldown falls on paints without motion as well. After 19 of them it is at 1, and the next
// paint with motion asks again and restarts it at 20.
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

// Manual requests bypass the cooldown and leave it at 20. Two requests before a take give one
// snapshot: number 1 went to the automatic one and number 2 to the merged manual pair.
TEST_F(SnapshotTest, ManualRequestsIgnoreTheCooldownAndMergeUntilTaken) {
    evaluateTrigger(1000, 10);
    takePendingSave();
    requestSave();
    requestSave();
    EXPECT_EQ(saveCooldown, 20);
    EXPECT_TRUE(takePendingSave());
    EXPECT_FALSE(takePendingSave());
    EXPECT_EQ(imageNumber, 3);
    EXPECT_EQ(saveCooldown, 20);
}

TEST_F(SnapshotTest, NothingDueLeavesTheNumberAlone) {
    // takePendingSave's result tests false when nothing is due, and no number is used.
    EXPECT_FALSE(takePendingSave());
    EXPECT_EQ(imageNumber, 1);
}

TEST_F(SnapshotTest, NamesCountFromOneInTheSaveFolder) {
    setFolder("/home/user/cams");
    requestSave();
    EXPECT_STREQ(takePendingSave().fileName, "/home/user/cams/xx1.jpg");
    EXPECT_EQ(imageNumber, 2);
    EXPECT_EQ(saveRequested, 0);
    requestSave();
    EXPECT_STREQ(takePendingSave().fileName, "/home/user/cams/xx2.jpg");
}

// The separator is added even after a folder that ends in one, so "/" gives "//xx42.jpg".
TEST_F(SnapshotTest, SeparatorIsAddedAlsoAfterATrailingOne) {
    setFolder("/");
    imageNumber = 42;
    requestSave();
    EXPECT_STREQ(takePendingSave().fileName, "//xx42.jpg");
}

// folderLength is the length of the whole folder, and fullName tells whether folder/tail is
// expected or only the bare tail.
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
    // A leading slash plus folderLength - 1 letters gives exactly folderLength characters.
    const std::string folder = "/" + std::string(c.folderLength - 1, 'd');
    setFolder(folder);
    imageNumber = c.number;
    requestSave();
    const std::string tail = "xx" + std::to_string(c.number) + ".jpg";
    // When the full name would not fit, the name falls back to the tail alone, relative to the
    // working directory.
    const std::string expected = c.fullName ? folder + "/" + tail : tail;
    EXPECT_EQ(takePendingSave().fileName, expected);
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
    EXPECT_STREQ(takePendingSave().fileName, "xx1.jpg");
}

// The saveFolder bytes are all 'x' with no terminator beforehand, so the test passes only if
// fillSaveFolder writes a terminated working directory over them.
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
    // Each test runs in a fresh temporary directory made current, so relative names and numbering
    // refer to it. TearDown restores the old directory before removing the temporary one.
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

// Of the files placed, only xx3.jpg and xx10.jpg count, so numbering goes to 11. An imageNumber
// already above the highest file is kept.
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

// A file with the largest number leaves no number to use, and the due snapshot then carries no
// file name.
TEST_F(SnapshotNumbering, TheLargestNumberTakenLeavesNoNumber) {
    place("xx2147483647.jpg");
    EXPECT_EQ(numberPastExistingSnapshots(), Numbering::NoNumberLeft);
    requestSave();
    const DueSnapshot due = takePendingSave();
    EXPECT_TRUE(due.noNumberLeft);
    EXPECT_EQ(due.fileName, nullptr);
}

TEST_F(SnapshotNumbering, AnUnreadableFolderLeavesTheNumberingAsItWas) {
    // Choosing a folder that does not exist succeeds. Reading it fails with errno left at ENOENT.
    ASSERT_TRUE(chooseSaveFolder((folder_ / "missing").string()));
    imageNumber = 7;
    EXPECT_EQ(numberPastExistingSnapshots(), Numbering::FolderUnreadable);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(imageNumber, 7);
}

TEST_F(SnapshotNumbering, AChosenFolderIsNamedAndNumbered) {
    std::filesystem::create_directory(folder_ / "out");
    std::ofstream(folder_ / "out" / "xx4.jpg") << "earlier";
    ASSERT_TRUE(chooseSaveFolder("out"));
    EXPECT_EQ(numberPastExistingSnapshots(), Numbering::Ready);
    requestSave();
    EXPECT_STREQ(takePendingSave().fileName, "out/xx5.jpg");

    // The folder plus "/xx", ".jpg" and the terminator adds 8 bytes, and the largest number has 10
    // digits. A folder of kNameCapacity - 18 leaves exactly room for them, while one byte more is
    // refused and clears saveFolder.
    EXPECT_FALSE(chooseSaveFolder(std::string(kNameCapacity - 17, 'd')));
    EXPECT_STREQ(saveFolder, "");
    EXPECT_TRUE(chooseSaveFolder(std::string(kNameCapacity - 18, 'd')));
}

// A writer that finds the names in `taken` taken and writes every other one.
struct Writer {
    std::vector<std::string> taken;
    std::vector<std::string> tried;
    std::error_code failure;

    // The callback captures this, so the Writer must outlive every call made through it.
    SnapshotWriter operator()() {
        return [this](const char* name) {
            tried.emplace_back(name);
            if (std::find(taken.begin(), taken.end(), name) != taken.end()) {
                return std::make_error_code(std::errc::file_exists);
            }
            return failure;
        };
    }
};

// A manual request taken at once, so the due snapshot gets the current number.
DueSnapshot requested() {
    requestSave();
    return takePendingSave();
}

// xx1.jpg is due but taken, so numbering moves past the highest file there, 5, to xx6.jpg. That
// name, taken by the writer alone as if in a race, moves on to xx7.jpg, which is written.
// imageNumber ends at 8.
TEST_F(SnapshotNumbering, ATakenNameMovesTheSnapshotPastTheSnapshotsThere) {
    for (const char* name : {"xx1.jpg", "xx2.jpg", "xx5.jpg"}) {
        place(name);
    }
    Writer writer{{"xx1.jpg", "xx6.jpg"}, {}, {}};
    const SaveOutcome outcome = saveUnderFreeName(requested(), writer());
    EXPECT_TRUE(outcome.written());
    EXPECT_EQ(outcome.fileName, "xx7.jpg") << "a name taken in a race is passed too";
    EXPECT_EQ(writer.tried, (std::vector<std::string>{"xx1.jpg", "xx6.jpg", "xx7.jpg"}));
    EXPECT_EQ(imageNumber, 8);
}

// Every name a snapshot tries is taken, so it stops after kNameTriesPerSnapshot tries with
// file_exists, having used each number. The next snapshot starts a new count of tries, passes the
// one remaining taken name and writes the name after it.
TEST_F(SnapshotNumbering, ASnapshotGivesUpAfterItsTriesAndTheNextTriesAfresh) {
    Writer writer;
    for (int number = 1; number <= kNameTriesPerSnapshot + 1; ++number) {
        writer.taken.push_back("xx" + std::to_string(number) + ".jpg");
    }
    const SaveOutcome givenUp = saveUnderFreeName(requested(), writer());
    EXPECT_EQ(givenUp.error, std::errc::file_exists);
    EXPECT_FALSE(givenUp.noNumberLeft);
    EXPECT_EQ(writer.tried.size(), static_cast<std::size_t>(kNameTriesPerSnapshot));
    EXPECT_EQ(givenUp.fileName, writer.tried.back());
    EXPECT_EQ(imageNumber, kNameTriesPerSnapshot + 1) << "every name tried is used up";

    const SaveOutcome next = saveUnderFreeName(requested(), writer());
    EXPECT_TRUE(next.written());
    EXPECT_EQ(next.fileName, "xx12.jpg");
}

// A failure other than a taken name is not retried. The number is still used, and reason() gives
// the error's message.
TEST_F(SnapshotNumbering, AFailedWriteUsesUpItsNumberAndSaysWhy) {
    Writer writer{{}, {}, std::make_error_code(std::errc::no_space_on_device)};
    const SaveOutcome outcome = saveUnderFreeName(requested(), writer());
    EXPECT_FALSE(outcome.written());
    EXPECT_EQ(outcome.fileName, "xx1.jpg");
    EXPECT_EQ(outcome.reason(), std::make_error_code(std::errc::no_space_on_device).message());
    EXPECT_EQ(writer.tried.size(), 1u);
    EXPECT_EQ(imageNumber, 2);
}

// Writing the largest number leaves imageNumber there instead of wrapping. The next snapshot then
// reports no number left without calling the writer.
TEST_F(SnapshotNumbering, NumbersEndAtTheLargestWithoutWrapping) {
    imageNumber = kLargestSnapshotNumber - 1;
    Writer writer;
    EXPECT_EQ(saveUnderFreeName(requested(), writer()).fileName, "xx2147483646.jpg");
    EXPECT_EQ(saveUnderFreeName(requested(), writer()).fileName, "xx2147483647.jpg");
    EXPECT_EQ(imageNumber, kLargestSnapshotNumber);

    const SaveOutcome after = saveUnderFreeName(requested(), writer());
    EXPECT_TRUE(after.noNumberLeft);
    EXPECT_EQ(after.reason(), kNoNumberLeft);
    EXPECT_EQ(writer.tried.size(), 2u);
    EXPECT_EQ(imageNumber, kLargestSnapshotNumber);
}

// When the largest name is taken there is nothing to move on to, so the snapshot ends after one
// try.
TEST_F(SnapshotNumbering, ATakenLargestNameLeavesNoNumberForTheNextTry) {
    imageNumber = kLargestSnapshotNumber;
    place("xx2147483647.jpg");
    Writer writer{{"xx2147483647.jpg"}, {}, {}};
    const SaveOutcome outcome = saveUnderFreeName(requested(), writer());
    EXPECT_TRUE(outcome.noNumberLeft);
    EXPECT_EQ(writer.tried.size(), 1u);
}

TEST_F(SnapshotTest, TheTriggerKeepsItsMeasurementAndTheButtonHasNone) {
    // The trigger copies the zone sums when it asks, so changing zoneSums before the take does not
    // alter the snapshot's values.
    zoneSums[3] = 700;
    evaluateTrigger(1000, 10);
    zoneSums[3] = 0;
    const DueSnapshot automatic = takePendingSave();
    ASSERT_TRUE(automatic.trigger);
    EXPECT_EQ(automatic.trigger->total, 1000);
    EXPECT_EQ(automatic.trigger->zones[3], 700);

    requestSave();
    EXPECT_FALSE(takePendingSave().trigger);
}

// Forgetting drops the pending request, its cooldown and its trigger values, but leaves
// imageNumber, so the next manual snapshot takes 5.
TEST_F(SnapshotTest, ForgettingTheRequestEndsTheCooldownAndKeepsTheNumber) {
    evaluateTrigger(1000, 10);
    imageNumber = 5;
    forgetPendingSave();
    EXPECT_EQ(saveCooldown, 0);
    EXPECT_FALSE(takePendingSave());
    requestSave();
    const DueSnapshot due = takePendingSave();
    EXPECT_FALSE(due.trigger) << "the forgotten trigger's values do not come back";
    EXPECT_EQ(imageNumber, 6);
}

}  // namespace
