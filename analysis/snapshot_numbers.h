#pragma once

#include <optional>
#include <string>
#include <vector>

// The number for the next snapshot in a folder that already holds `names`:
// one past the highest xxN.jpg among them, 1 when there is none. Only names
// that are exactly "xx", decimal digits and ".jpg" count; a sign, a blank or
// another case makes a name that no snapshot has. Numbers beyond the int
// range are left out, since no snapshot is ever given one. Empty when a
// snapshot of the largest number is there already, so that none is left.
std::optional<int> nextSnapshotNumber(const std::vector<std::string>& names);

// The number of a snapshot's name as brelk writes it, "xx", the number in
// decimal without leading zeros and ".jpg"; empty for any other name.
std::optional<int> writtenSnapshotNumber(const std::string& name);

// The names in a folder, for nextSnapshotNumber; empty when it cannot be read
// (errno tells why).
std::optional<std::vector<std::string>> namesInFolder(const char* folder);
