// Without a display the program says so in one line and ends with exit code 1.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

struct NoDisplay {
    const char* name;
    // Shell assignments that stand before the program.
    const char* environment;
    const char* expectedLine;
};

class NoDisplayTest : public ::testing::TestWithParam<NoDisplay> {};

// Unsetting both variables first gives every case no display, and then the case's own assignments
// follow. The redirections take effect in order: standard error goes to the pipe, then standard
// output goes to /dev/null, so only what the program writes on standard error is read.
TEST_P(NoDisplayTest, SaysItCannotOpenTheDisplayAndExitsWithOne) {
    const std::string command = std::string("env -u DISPLAY -u QT_QPA_PLATFORM ") +
                                GetParam().environment + " '" + BRELK_PROGRAM + "' 2>&1 >/dev/null";
    FILE* program = popen(command.c_str(), "r");
    ASSERT_NE(program, nullptr);
    std::string output;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, program) != nullptr) {
        output += buffer;
    }
    // pclose returns the shell's wait status, as waitpid would, and the macros below take it
    // apart.
    const int status = pclose(program);

    ASSERT_TRUE(WIFEXITED(status)) << "ended by a signal";
    EXPECT_EQ(WEXITSTATUS(status), 1);
    // Standard error must hold exactly this one line with its line end, and nothing else.
    EXPECT_EQ(output, std::string(GetParam().expectedLine) + "\n");
}

// A display named in DISPLAY is named in the line too. With no display, or with a platform Qt does
// not know, the line ends after "display".
INSTANTIATE_TEST_SUITE_P(
    Cases, NoDisplayTest,
    ::testing::Values(NoDisplay{"NoDisplayVariable", "", "brelk: cannot open the display"},
                      NoDisplay{"DisplayThatDoesNotAnswer", "DISPLAY=:199 QT_QPA_PLATFORM=xcb",
                                "brelk: cannot open the display :199"},
                      NoDisplay{"UnknownPlatform", "QT_QPA_PLATFORM=nonsense",
                                "brelk: cannot open the display"}),
    [](const ::testing::TestParamInfo<NoDisplay>& info) { return info.param.name; });

}  // namespace
