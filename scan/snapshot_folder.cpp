/*
 * Makes the snapshot folder ready and saves frames into it. prepare must run before save: it sets
 * up the folder and settles where numbering starts. save then hands each frame to
 * writeNewSnapshotFileAt in the chosen format, under a name that saveUnderFreeName supplies.
 */
#include "scan/snapshot_folder.h"

#include <fcntl.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "snapshot_file/snapshot_file.h"

SnapshotFolder::SnapshotFolder(std::string folder, const SnapshotFormat& format)
    : folder_(std::move(folder)), format_(format) {}

bool SnapshotFolder::prepare(std::string* problem) {
    // With no folder the names are relative and land in the working folder,
    // which brelk-scan never leaves.
    if (!chooseSaveFolder(folder_)) {
        *problem = "folder name too long for snapshot names";
        return false;
    }
    if (!folder_.empty()) {
        std::error_code error;
        std::filesystem::create_directories(folder_, error);
        if (error) {
            *problem = error.message();
            return false;
        }
    }
    // Every Numbering value has its own case here; the false after the switch is reached only for
    // a value that none of the cases names.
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
    // Each name the callback is given is opened relative to the working folder (AT_FDCWD). The
    // frame is captured by reference, so it must outlive this call.
    return saveUnderFreeName(due, [this, &frame](const char* name) {
        return writeNewSnapshotFileAt(AT_FDCWD, name, frame.topRow, frame.width, frame.height,
                                      frame.rowBytes, format_);
    });
}
