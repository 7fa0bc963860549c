#include "scan/snapshot_folder.h"

#include <cerrno>
#include <cstring>

#include "platform/bmp/bmp_file.h"

SnapshotFolder::SnapshotFolder(std::string folder) : folder_(std::move(folder)) {}

bool SnapshotFolder::prepare(std::string* problem) {
    // With no folder the names are relative and land in the working folder,
    // which brelk-scan never leaves.
    if (!chooseSaveFolder(folder_)) {
        *problem = "folder name too long for snapshot names";
        return false;
    }
    switch (numberPastExistingSnapshots()) {
        case Numbering::Ready:
            return true;
        case Numbering::NoNumberLeft:
            *problem = kNoNumberLeft;
            return false;
        case Numbering::FolderUnreadable:
            *problem = std::strerror(errno);
            return false;
    }
    return false;
}

SaveOutcome SnapshotFolder::save(const DueSnapshot& due, const VideoFrame& frame) const {
    return saveUnderFreeName(due, [&frame](const char* name) {
        return platform::writeNewBmpFile(name, frame.topRow, frame.width, frame.height,
                                         frame.rowBytes);
    });
}
