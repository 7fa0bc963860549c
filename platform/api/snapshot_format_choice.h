#pragma once

// The format the capture windows write snapshots in. Without a call here,
// BMP, as the capture window has always written them. Free of Qt.

#include "snapshot_file/snapshot_format.h"

void useSnapshotFormat(const SnapshotFormat& format);
