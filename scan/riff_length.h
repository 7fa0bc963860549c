#pragma once

// AVI and other RIFF files give their length in their first bytes. GStreamer
// rebuilds the index of a cut-short AVI from what is there and plays it to
// its new end without a word, so the cut shows only against that length.

#include <string>

// True when `path` is a RIFF file shorter than its header says.
bool isCutShortRiff(const std::string& path);
