/*
 * Table-driven checks of nextSnapshotNumber over a folder's entry names. Only exact-case names of
 * the form xx, unsigned decimal digits, .jpg count. The result is one past the highest number
 * within int range, 1 when there is none, and no value when the highest is already the largest
 * int.
 */
#include "analysis/snapshot_numbers.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

struct FolderCase {
    const char* name;
    std::vector<std::string> entries;
    std::optional<int> next;
};

// Lets gtest show each case by its name instead of dumping its fields.
void PrintTo(const FolderCase& c, std::ostream* os) {
    *os << c.name;
}

class NextSnapshotNumber : public ::testing::TestWithParam<FolderCase> {};

TEST_P(NextSnapshotNumber, GoesOnAfterTheHighestSnapshot) {
    // The same entries may arrive in any order. The highest number counts, not the last entry, and
    // gaps stay unfilled.
    EXPECT_EQ(nextSnapshotNumber(GetParam().entries), GetParam().next);
}

INSTANTIATE_TEST_SUITE_P(
    Folders, NextSnapshotNumber,
    ::testing::Values(
        FolderCase{"EmptyFolder", {}, 1}, FolderCase{"OneSnapshot", {"xx1.jpg"}, 2},
        FolderCase{"HighestCountsNotTheLast", {"xx3.jpg", "xx12.jpg", "xx9.jpg"}, 13},
        FolderCase{"GapsAreNotFilled", {"xx1.jpg", "xx7.jpg"}, 8},
        FolderCase{"OtherFilesAreLeftOut",
                   {".", "..", "notes.txt", "xx.jpg", "xx5.jpeg", "xx5.jpg.tmp42-1", "yy9.jpg"},
                   1},
        FolderCase{
            "SignsAndBlanksAreNoNumbers", {"xx+8.jpg", "xx-8.jpg", "xx 8.jpg", "xx8 .jpg"}, 1},
        FolderCase{"OnlyTheExactCase", {"XX4.jpg", "xx4.JPG", "Xx4.jpg"}, 1},
        FolderCase{"NoTextAroundTheName", {"axx4.jpg", "xx4.jpgx", "xx4x.jpg", "xx0x4.jpg"}, 1},
        FolderCase{"LeadingZerosReadAsDecimal", {"xx007.jpg"}, 8},
        FolderCase{"ZeroIsASnapshotBeforeTheFirst", {"xx0.jpg"}, 1},
        FolderCase{"LargestNumberHasASuccessor", {"xx2147483646.jpg"}, 2147483647},
        FolderCase{"NoNumberLeftAfterTheLargest", {"xx1.jpg", "xx2147483647.jpg"}, std::nullopt},
        FolderCase{"BeyondTheIntRangeIsNoSnapshot",
                   {"xx2147483648.jpg", "xx99999999999999999999999.jpg", "xx4.jpg"},
                   5}),
    [](const ::testing::TestParamInfo<FolderCase>& info) { return info.param.name; });

}  // namespace
