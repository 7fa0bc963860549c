#pragma once

// A source named in a file instead of on the command line, where any local
// user reads it, a camera's password included (ps, /proc/PID/cmdline).

#include <string>
#include <vector>

#include "cli/command_line.h"

namespace cli {

struct SourceFileReading {
    // The source as --source takes it; empty when the file names none.
    std::string source;
    // Why the file cannot be taken, in one line that never quotes its
    // content; empty when it can.
    std::string problem;
};

// The one line of `path` that is neither blank nor a comment (#), without
// the blanks around it. A file with no such line names no source; one
// with two, or one that cannot be read, is a problem.
SourceFileReading readSourceFile(const std::string& path);

// --source-file FILE, for a program that watches one source: the source
// named in FILE, or a problem when it names none.
Option sourceFile(std::string* target);
// The same for a program that takes several: each adds its source.
Option sourceFiles(std::vector<std::string>* targets);

}  // namespace cli
