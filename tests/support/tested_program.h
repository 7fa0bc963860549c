#pragma once

// Starting one of the real programs in a child process the test has forked
// and set up (working folder, standard output and error).

#include <string>
#include <vector>

// Becomes `program` with `arguments`; `fileSizeLimit` bytes, when above 0,
// is the largest file it may write, as `ulimit -f` sets it. Exits with 127
// when the program cannot be started.
[[noreturn]] void becomeTestedProgram(const char* program,
                                      const std::vector<std::string>& arguments,
                                      long fileSizeLimit);
