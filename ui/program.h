#pragma once

// brelk's run: the window system, the main window on its source, until the
// main window is closed.

#include "snapshot_file/snapshot_format.h"
#include "source/source_name.h"

// The exit status: 0 once the main window was closed; a display that cannot
// be opened ends the process with 1 and one line on standard error.
int runProgram(int argc, char** argv, const frame_source::SourceName& source,
               const SnapshotFormat& format = SnapshotFormat());

// The classic, unthemed look the windows are laid out for.
void useClassicLook();
