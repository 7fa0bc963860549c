#pragma once

// The folder that snapshots are saved into, numbered as brelk numbers them
// and never over a file that is already there.

#include <string>

#include "analysis/frame_tick.h"
#include "analysis/snapshot.h"
#include "snapshot_file/snapshot_format.h"

class SnapshotFolder {
  public:
    // Empty `folder`: the working folder.
    SnapshotFolder(std::string folder, const SnapshotFormat& format);

    // Makes the folder, with its parents where they are missing, brelk's save
    // folder and sets the picture number past the snapshots already in it.
    // False, with `problem`, when that cannot be.
    bool prepare(std::string* problem);

    // Saves `frame` as the due snapshot, under the next free name where its
    // own was taken meanwhile, by another program or another machine sharing
    // the folder.
    SaveOutcome save(const DueSnapshot& due, const VideoFrame& frame) const;

  private:
    std::string folder_;
    SnapshotFormat format_;
};
