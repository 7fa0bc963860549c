#pragma once

// Where a recording named on the command line is read from.

#include <string>

#include "source/source_name.h"

struct RecordingSource {
    // What the frames are read from; meaningless when `problem` says why the
    // recording cannot be read.
    frame_source::SourceName name;
    // The local file; empty for a network camera.
    std::string path;
    std::string problem;
};

// A network camera's URI is taken as the programs take a source, checked
// for its scheme and its characters; a path or file:// URI must name a
// readable, non-empty regular file, which is checked here, without opening
// anything else, so that the reason can be told plainly.
RecordingSource locateRecording(const std::string& argument);

constexpr char kCutShortFile[] = "cut short: the file ends before its header says";
