#pragma once

// Where a recording named on the command line is read from.

#include <string>

struct RecordingSource {
    // For GStreamer; empty when `problem` says why the recording cannot be read.
    std::string uri;
    // The local file; empty for a URI.
    std::string path;
    std::string problem;
};

// A URI is taken as it is; a path must name a readable, non-empty file,
// which is checked here so that the reason can be told plainly.
RecordingSource locateRecording(const std::string& argument);
