#pragma once

// --format bmp|jpeg and --quality N, as every program that saves snapshots
// takes them.

#include "cli/command_line.h"
#include "snapshot_file/snapshot_format.h"

namespace cli {

// --format: "bmp" or "jpeg" into `format`'s picture.
Option pictureFormat(SnapshotFormat* format);
// --quality: the JPEG quality, 1 to 100; `given` records that it was.
Option jpegQuality(SnapshotFormat* format, bool* given);
// A BMP has no quality: --quality with it is a slip to point out.
void refuseQualityForBmp(Reading* reading, const SnapshotFormat& format, bool qualityGiven);

}  // namespace cli
