#pragma once

// The folder that snapshots are saved into, numbered as brelk numbers them
// and never over a file that is already there.

#include <string>
#include <system_error>

#include "scan/frame_scan.h"

class SnapshotFolder {
  public:
    // Empty `folder`: the working folder.
    explicit SnapshotFolder(std::string folder);

    // Makes the folder, with its parents where they are missing, brelk's save
    // folder and sets the picture number past the snapshots already in it. False, with `problem`, when that cannot be.
    bool prepare(std::string* problem);

    // Saves `frame` under the due `name`. When that name was taken meanwhile,
    // by another program or another machine sharing the folder, the next free
    // number is taken instead; `name` is then that snapshot's name.
    std::error_code save(std::string* name, const VideoFrame& frame);

  private:
    bool numberPastExistingSnapshots(std::string* problem);

    std::string folder_;
};
