// Each program, given a camera's URI where it does not belong, refuses the
// command line and names the URI without its password.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/text_files.h"

namespace {

constexpr char kPassword[] = "pw-7c1f";
const std::string kCamera = std::string("rtsp://admin:") + kPassword + "@127.0.0.1:9/cam";

struct Misplaced {
    const char* name;
    const char* program;
    std::vector<std::string> arguments;
};

void PrintTo(const Misplaced& c, std::ostream* os) {
    *os << c.name;
}

struct Result {
    int status = -1;
    std::string output;
};

// Standard output and error together, with no display to open.
Result run(const char* program, const std::vector<std::string>& arguments) {
    char name[] = "/tmp/no-password-XXXXXX";
    const int output = ::mkstemp(name);
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(output, STDOUT_FILENO);
        ::dup2(output, STDERR_FILENO);
        ::unsetenv("DISPLAY");
        ::unsetenv("WAYLAND_DISPLAY");
        ::unsetenv("QT_QPA_PLATFORM");
        std::vector<char*> argv{const_cast<char*>(program)};
        for (const std::string& argument : arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        argv.push_back(nullptr);
        ::execv(program, argv.data());
        ::_exit(127);
    }
    Result result;
    int status = 0;
    ::waitpid(child, &status, 0);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    ::close(output);
    result.output = contentOf(name);
    ::unlink(name);
    return result;
}

class MisplacedUri : public ::testing::TestWithParam<Misplaced> {};

TEST_P(MisplacedUri, IsRefusedWithoutItsPassword) {
    const Result result = run(GetParam().program, GetParam().arguments);
    EXPECT_EQ(result.status, 2) << result.output;
    EXPECT_EQ(result.output.find(kPassword), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("127.0.0.1:9/cam"), std::string::npos) << result.output;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MisplacedUri,
    ::testing::Values(
        Misplaced{"WatchWithoutSource", BRELK_WATCH_PROGRAM, {kCamera}},
        Misplaced{"WatchThreshold", BRELK_WATCH_PROGRAM, {"--threshold", kCamera}},
        Misplaced{"WatchTable", BRELK_WATCH_PROGRAM, {"--csv", kCamera, "--camera", "0"}},
        Misplaced{"WatchUnknownOption", BRELK_WATCH_PROGRAM, {"--sorce=" + kCamera}},
        Misplaced{"ScanLineBreakAfterPassword", BRELK_SCAN_PROGRAM, {kCamera + "\nb"}},
        Misplaced{"ScanLineBreakInPassword",
                  BRELK_SCAN_PROGRAM,
                  {"rtsp://admin:" + std::string(kPassword) + "\n@127.0.0.1:9/cam"}},
        Misplaced{"ScanSourceWithEquals", BRELK_SCAN_PROGRAM, {"--source=" + kCamera}},
        Misplaced{"ScanTable", BRELK_SCAN_PROGRAM, {"--csv", kCamera, "a.mkv"}},
        Misplaced{"ScanThreshold", BRELK_SCAN_PROGRAM, {"--threshold=" + kCamera, "a.mkv"}},
        Misplaced{"BrelkOperand", BRELK_PROGRAM, {kCamera}},
        Misplaced{"BrelkCamera", BRELK_PROGRAM, {"--camera", kCamera}},
        Misplaced{"BrelkSourceWithLineBreak", BRELK_PROGRAM, {"--source", kCamera + "\n"}}),
    [](const ::testing::TestParamInfo<Misplaced>& info) { return info.param.name; });

}  // namespace
