#include "tests/support/tested_program.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>

void becomeTestedProgram(const char* program, const std::vector<std::string>& arguments,
                         long fileSizeLimit) {
    if (fileSizeLimit > 0) {
        const rlimit limit{static_cast<rlim_t>(fileSizeLimit), static_cast<rlim_t>(fileSizeLimit)};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // GLib never frees its quark table once it outgrows its first block, as
    // decodebin's search through every plugin and a camera's stream make it;
    // the programs' own leaks are looked for in the tests of their parts.
    if (const char* sanitizer = std::getenv("ASAN_OPTIONS")) {
        ::setenv("ASAN_OPTIONS", (std::string(sanitizer) + ":detect_leaks=0").c_str(), 1);
    }
    std::vector<char*> argv{const_cast<char*>(program)};
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    ::execv(program, argv.data());
    ::_exit(127);
}
