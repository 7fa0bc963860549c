/*
 * Runs the real brelk-scan in a forked child inside the test's working folder, with standard
 * output in a file beside that folder and standard error either in a second such file or on a
 * pseudo-terminal. The parent polls the child every 10 ms, draining the terminal, sending the
 * optional signal once sendWhen holds, and killing the child after kRunTimeout; it then collects
 * the exit code, peak memory and output, and removes both files. ScanTest makes a fresh mkdtemp
 * folder for each test and removes it afterwards.
 */
#include "tests/scan/scan_run.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include "tests/support/jpeg_pictures.h"
#include "tests/support/tested_program.h"
#include "tests/support/unprivileged.h"

namespace {

constexpr std::chrono::seconds kRunTimeout{60};

// The terminal is non-blocking, so read returns -1 once nothing is waiting and the loop stops
// there as well as at 0.
void drain(int terminal, std::string* text) {
    char buffer[4096];
    ssize_t count;
    while ((count = ::read(terminal, buffer, sizeof buffer)) > 0) {
        text->append(buffer, static_cast<std::size_t>(count));
    }
}

// Runs only in the forked child; _exit(126) leaves without running the test process's exit
// handlers when the folder cannot be entered.
[[noreturn]] void runInChild(const std::vector<std::string>& arguments, const RunSetup& setup,
                             const std::string& outPath, const std::string& errPath,
                             int terminalSide) {
    if (::chdir(setup.folder.c_str()) != 0) {
        ::_exit(126);
    }
    const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = terminalSide >= 0 ? terminalSide
                                      : ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(out, STDOUT_FILENO);
    ::dup2(err, STDERR_FILENO);
    // The output files are opened before the switch of user, so they belong to the suite's own
    // user.
    if (setup.byWorker) {
        becomeWorker();
    }
    becomeTestedProgram(BRELK_SCAN_PROGRAM, arguments, setup.fileSizeLimit);
}

}  // namespace

ScanRun runScan(const std::vector<std::string>& arguments, const RunSetup& setup) {
    // Beside the folder, so that the program's own files are all it holds.
    const std::string outPath = setup.folder + ".out";
    const std::string errPath = setup.folder + ".err";
    int terminal = -1;
    int terminalSide = -1;
    if (setup.stderrOnTerminal) {
        // terminal is the parent's side, terminalSide the child's standard error.
        EXPECT_EQ(::openpty(&terminal, &terminalSide, nullptr, nullptr, nullptr), 0);
        ::fcntl(terminal, F_SETFL, O_NONBLOCK);
    }
    const pid_t child = ::fork();
    if (child == 0) {
        runInChild(arguments, setup, outPath, errPath, terminalSide);
    }
    // The parent drops its copy, so only the child holds the child's side of the terminal.
    if (terminalSide >= 0) {
        ::close(terminalSide);
    }
    ScanRun run{-1, {}, {}};
    int status = 0;
    rusage usage{};
    const auto deadline = std::chrono::steady_clock::now() + kRunTimeout;
    bool signalled = false;
    // With WNOHANG, wait4 returns 0 while the child still runs.
    while (::wait4(child, &status, WNOHANG, &usage) == 0) {
        if (setup.signal != 0 && !signalled && setup.sendWhen()) {
            ::kill(child, setup.signal);
            signalled = true;
        }
        if (terminal >= 0) {
            drain(terminal, &run.err);
        }
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(child, SIGKILL);
            ::wait4(child, &status, 0, &usage);
            ADD_FAILURE() << "brelk-scan still ran after a minute";
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // A child ended by SIGKILL, signal 9, gives 137.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.largestResidentKilobytes = usage.ru_maxrss;
    run.out = contentOf(outPath);
    if (terminal >= 0) {
        drain(terminal, &run.err);
        ::close(terminal);
    } else {
        run.err = contentOf(errPath);
    }
    ::unlink(outPath.c_str());
    ::unlink(errPath.c_str());
    return run;
}

long bmpSnapshotBytes(int width, int height) {
    // For example 321x241: 963 bytes a row padded to 964, so 54 + 964 * 241 = 232378.
    return 54 + (width * 3L + 3) / 4 * 4 * height;
}

::testing::AssertionResult isJpegSnapshot(const std::string& path, int width, int height, int grey,
                                          int tolerance) {
    const std::optional<DecodedPicture> picture = decodedJpeg(contentOf(path));
    if (!picture) {
        return ::testing::AssertionFailure() << path << " is no whole JPEG";
    }
    if (picture->width != width || picture->height != height) {
        return ::testing::AssertionFailure()
               << path << " is " << picture->width << "x" << picture->height;
    }
    // A grey below 0 skips the check; byte 3 of each four-byte pixel is never compared.
    for (std::size_t byte = 0; grey >= 0 && byte < picture->pixels.size(); ++byte) {
        if (byte % 4 != 3 && std::abs(picture->pixels[byte] - grey) > tolerance) {
            return ::testing::AssertionFailure() << path << " holds " << int{picture->pixels[byte]}
                                                 << " at byte " << byte << ", not " << grey;
        }
    }
    return ::testing::AssertionSuccess();
}

void ScanTest::SetUp() {
    // mkdtemp replaces the XXXXXX in place, so the string holds the folder's real name.
    std::string name = (std::filesystem::temp_directory_path() / "brelk-scan-XXXXXX").string();
    ASSERT_NE(::mkdtemp(name.data()), nullptr);
    folder_ = name;
}

void ScanTest::TearDown() {
    // Owner permissions come back first, so that remove_all can enter and empty anything a test
    // locked.
    std::filesystem::permissions(folder_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add);
    std::filesystem::remove_all(folder_);
}

// setup is taken by value and its folder always replaced by this test's own.
ScanRun ScanTest::scan(const std::vector<std::string>& arguments, RunSetup setup) {
    setup.folder = folder_;
    return runScan(arguments, setup);
}
