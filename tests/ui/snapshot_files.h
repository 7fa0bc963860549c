#pragma once

// Checks of the snapshot files a run leaves behind.

#include <string>

// True when the file is a whole BMP: its header's size is the file's size and
// its picture decodes with the frame's size or larger.
bool isCompleteBitmap(const std::string& file);
// Files in the folder whose names start with "." or end in a temporary's
// ending, left behind by an interrupted save.
int leftoverTemporaryFiles(const std::string& folder);
