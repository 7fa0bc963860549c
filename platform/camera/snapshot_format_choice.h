#pragma once

// Inside the platform layer only: the format chosen for snapshots.

#include "snapshot_file/snapshot_format.h"

namespace platform {

const SnapshotFormat& chosenSnapshotFormat();

}  // namespace platform
