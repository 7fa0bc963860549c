/*
 * Reads snapshot numbers out of file names. snapshotNumberOf parses "xx", digits and ".jpg" into a
 * 64-bit value and gives -1 for any other name or any number past INT_MAX. The public functions
 * build on it, for a folder's listing and for a single written name.
 */
#include "analysis/snapshot_numbers.h"

#include <dirent.h>

#include <cstdint>
#include <limits>

namespace {

constexpr char kPrefix[] = "xx";
constexpr char kSuffix[] = ".jpg";
constexpr std::size_t kPrefixLength = sizeof kPrefix - 1;
constexpr std::size_t kSuffixLength = sizeof kSuffix - 1;
constexpr std::int64_t kLargestNumber = std::numeric_limits<int>::max();

bool isDigit(char character) {
    return character >= '0' && character <= '9';
}

// The number in a snapshot's name; -1 for any other name and for numbers
// past the int range.
std::int64_t snapshotNumberOf(const std::string& name) {
    // Needs at least one digit: "xx.jpg", at six characters, fails the <= test.
    if (name.size() <= kPrefixLength + kSuffixLength ||
        name.compare(0, kPrefixLength, kPrefix) != 0 ||
        name.compare(name.size() - kSuffixLength, kSuffixLength, kSuffix) != 0) {
        return -1;
    }
    std::int64_t number = 0;
    for (std::size_t i = kPrefixLength; i < name.size() - kSuffixLength; ++i) {
        if (!isDigit(name[i])) {
            return -1;
        }
        number = number * 10 + (name[i] - '0');
        // The check runs after every digit, so a long run of digits is refused before the 64-bit
        // value could overflow.
        if (number > kLargestNumber) {
            return -1;
        }
    }
    return number;
}

}  // namespace

std::optional<int> nextSnapshotNumber(const std::vector<std::string>& names) {
    std::int64_t highest = 0;
    for (const std::string& name : names) {
        const std::int64_t number = snapshotNumberOf(name);
        if (number > highest) {
            highest = number;
        }
    }
    // A folder holding xx2147483647.jpg leaves no number; in every other case highest + 1 fits in
    // an int.
    if (highest == kLargestNumber) {
        return std::nullopt;
    }
    return static_cast<int>(highest + 1);
}

std::optional<int> writtenSnapshotNumber(const std::string& name) {
    const std::int64_t number = snapshotNumberOf(name);
    // "xx07.jpg" parses to 7 but is refused for its leading zero. "xx0.jpg" is refused as well.
    if (number <= 0 || name[kPrefixLength] == '0') {
        return std::nullopt;
    }
    return static_cast<int>(number);
}

std::optional<std::vector<std::string>> namesInFolder(const char* folder) {
    DIR* directory = opendir(folder);
    if (directory == nullptr) {
        return std::nullopt;
    }
    std::vector<std::string> names;
    while (const dirent* entry = readdir(directory)) {
        names.emplace_back(entry->d_name);
    }
    closedir(directory);
    return names;
}
