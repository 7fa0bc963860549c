#include "scan/snapshot_folder.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <vector>

#include "analysis/snapshot.h"
#include "analysis/snapshot_numbers.h"
#include "platform/bmp/bmp_file.h"

namespace {

// The longest name brelk composes in a folder: "/xx", ten digits, ".jpg".
constexpr std::size_t kLongestSnapshotName = 17;

}  // namespace

SnapshotFolder::SnapshotFolder(std::string folder) : folder_(std::move(folder)) {}

bool SnapshotFolder::prepare(std::string* problem) {
    // With no folder the names are relative and land in the working folder,
    // which brelk-scan never leaves.
    std::memset(saveFolder, 0, kNameCapacity);
    if (folder_.size() + kLongestSnapshotName >= kNameCapacity) {
        *problem = "folder name too long for snapshot names";
        return false;
    }
    folder_.copy(saveFolder, folder_.size());
    if (!folder_.empty()) {
        std::error_code error;
        std::filesystem::create_directories(folder_, error);
        if (error) {
            *problem = error.message();
            return false;
        }
    }
    return numberPastExistingSnapshots(problem);
}

bool SnapshotFolder::numberPastExistingSnapshots(std::string* problem) {
    const std::optional<std::vector<std::string>> names =
        namesInFolder(folder_.empty() ? "." : folder_.c_str());
    if (!names) {
        *problem = std::strerror(errno);
        return false;
    }
    const std::optional<int> next = nextSnapshotNumber(*names);
    if (!next) {
        *problem = "no snapshot number left";
        return false;
    }
    imageNumber = std::max(imageNumber, *next);
    return true;
}

std::error_code SnapshotFolder::save(std::string* name, const VideoFrame& frame) {
    for (;;) {
        const std::error_code error = platform::writeNewBmpFile(
            name->c_str(), frame.topRow, frame.width, frame.height, frame.rowBytes);
        if (error != std::errc::file_exists) {
            return error;
        }
        std::string problem;
        if (!numberPastExistingSnapshots(&problem)) {
            return error;
        }
        requestSave();
        *name = takePendingSave();
    }
}
