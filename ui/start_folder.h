#pragma once

// brelk's --folder: the program starts in the folder it names, so that the
// snapshots land there as they land in the working folder without it.

#include <string>

// Makes `folder` with its parents where it is missing and changes into it;
// what went wrong, in one line, or empty.
std::string enterFolder(const std::string& folder);

// A recording named by a relative path still names the same file from
// another folder; any other source stays as it is.
std::string sourceFromAnyFolder(const std::string& source);
