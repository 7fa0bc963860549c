/*
 * Tests for SnapshotHook, RunningHooks and startHook, run as child processes of the test. Each
 * test gets a fresh folder and a temporary file that takes the messages the hooks write. It also
 * gets a RunningHooks with a limit of four, which each SnapshotHook is given. The test scripts
 * report by writing a ".part" file and moving it into place, so polling for the final name never
 * reads it half-written. TearDown reaps every child a test left behind before the folder is
 * removed.
 */
#include "watch/snapshot_hook.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "tests/support/repeat_until.h"
#include "tests/support/text_files.h"
#include "watch/running_hooks.h"

namespace {

namespace fs = std::filesystem;

// Polls for up to five seconds; false if the path never appears.
bool waitFor(const fs::path& path) {
    return pollUntil([&] { return fs::exists(path); }, std::chrono::seconds(5));
}

class SnapshotHookTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test's name keep concurrent runs and consecutive tests from
        // sharing a folder.
        folder_ = fs::temp_directory_path() /
                  ("hook-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder_);
        // One temporary file serves as the message stream for RunningHooks and for every
        // SnapshotHook the tests build.
        messages_ = std::tmpfile();
        running_ = std::make_unique<RunningHooks>(4, messages_);
    }
    void TearDown() override {
        // What a test started and left running is collected here, so that
        // the next test starts without children.
        while (::waitpid(-1, nullptr, 0) > 0) {
        }
        std::fclose(messages_);
        fs::remove_all(folder_);
    }

    // A shell script in the test's folder.
    std::string script(const char* name, const std::string& body) {
        const fs::path path = folder_ / name;
        std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
        fs::permissions(path, fs::perms::owner_all);
        return path;
    }

    std::string messages() {
        // The flush pushes out anything buffered by this process before the whole file is read
        // again from its start.
        std::fflush(messages_);
        std::rewind(messages_);
        std::string text;
        for (int c; (c = std::fgetc(messages_)) != EOF;) {
            text += static_cast<char>(c);
        }
        return text;
    }

    RunningHooks& running() { return *running_; }

    fs::path folder_;
    std::FILE* messages_ = nullptr;
    std::unique_ptr<RunningHooks> running_;
};

TEST_F(SnapshotHookTest, GetsThePathAsItsOneArgumentUntouchedByAnyShell) {
    const fs::path out = folder_ / "arguments";
    SnapshotHook hook(
        script("hook", "printf '%s\\n' \"$#\" \"$@\" > '" + out.string() + ".part'" + " && mv '" +
                           out.string() + ".part' '" + out.string() + "'"),
        running(), messages_);
    // A quote, a command substitution, double quotes, spaces and a glob: any shell reparsing the
    // argument would change the count of "$#" or create "pwned" in the working folder.
    const std::string snapshot = "snaps/it's $(touch pwned); a \"b\" *.jpg";
    hook.run(snapshot);
    ASSERT_TRUE(waitFor(out));
    EXPECT_EQ(contentOf(out), "1\n" + snapshot + "\n");
    EXPECT_FALSE(fs::exists("pwned"));
    EXPECT_EQ(messages(), "");
}

TEST_F(SnapshotHookTest, NeitherWaitsForASlowProgramNorLeavesItsChildrenUnreaped) {
    const fs::path gate = folder_ / "gate";
    SnapshotHook hook(
        script("slow", "while [ ! -e '" + gate.string() + "' ]; do sleep 0.05; done; exit 3"),
        running(), messages_);
    // All three runs must return within a second while every script is still waiting for the gate.
    const auto start = std::chrono::steady_clock::now();
    for (int run = 0; run < 3; ++run) {
        hook.run("xx1.jpg");
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    // Creating the gate lets all three scripts end, with status 3.
    std::ofstream{gate};
    // Until the hook has collected every child; WNOWAIT leaves a finished
    // child to the hook, so only the hook's collecting ends the loop.
    EXPECT_TRUE(pollUntil(
        [&] {
            running().reapFinished();
            siginfo_t child{};
            // With WNOWAIT nothing is reaped here. The call fails with ECHILD only when no child
            // is left at all, finished or running.
            return ::waitid(P_ALL, 0, &child, WEXITED | WNOHANG | WNOWAIT) == -1 && errno == ECHILD;
        },
        std::chrono::seconds(5)));
}

TEST_F(SnapshotHookTest, RunsWithTheStopSignalsAtTheirDefaults) {
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTERM);
    sigset_t before;
    // SIGTERM is blocked in this thread while the hook starts; the child must still report an
    // empty blocked set, so the hook resets the mask itself.
    pthread_sigmask(SIG_BLOCK, &stop, &before);
    const fs::path out = folder_ / "blocked";
    // Read by the shell's builtins alone, before it forks anything: a shell
    // blocks every signal for a moment around each fork of its own.
    SnapshotHook hook(script("mask",
                             "while read -r line; do case $line in SigBlk*) echo \"$line\" "
                             "> '" +
                                 out.string() +
                                 ".part';; esac; done < /proc/$$/status; "
                                 "mv '" +
                                 out.string() + ".part' '" + out.string() + "'"),
                      running(), messages_);
    hook.run("xx1.jpg");
    // The old mask comes back as soon as the hook has started, before waiting on its result.
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    ASSERT_TRUE(waitFor(out));
    EXPECT_EQ(contentOf(out), "SigBlk:\t0000000000000000\n");
}

// With `--csv -` the table is standard output; the service's environment
// holds the camera's password; the camera's sockets stay open in the
// program. None of these reaches a hook.
TEST_F(SnapshotHookTest, StartsWithOnlyTheStandardDescriptorsAndNoneOfTheServicesSettings) {
    const fs::path table = folder_ / "table";
    const fs::path errors = folder_ / "errors";
    ::setenv("BRELK_WATCH_OPTIONS", "--source rtsp://admin:pw@127.0.0.1/cam", 1);
    ::setenv("CREDENTIALS_DIRECTORY", "/run/credentials/brelk-watch@garden.service", 1);
    ::setenv("HOOK_TEST_KEPT", "yes", 1);
    // A descriptor opened without close-on-exec and both ends of a socket pair stay open in the
    // test; the hook must see none of them.
    const int leftOpen = ::open("/dev/null", O_RDONLY);
    int sockets[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, sockets), 0);
    // Buffered output is flushed before the standard streams are redirected, so it lands where it
    // was meant to.
    std::fflush(nullptr);
    const int output = ::dup(STDOUT_FILENO);
    const int error = ::dup(STDERR_FILENO);
    const auto redirect = [](const fs::path& file, int descriptor) {
        // O_CLOEXEC holds only for this temporary descriptor; the copy made by dup2 is inherited,
        // so the hook's descriptors 1 and 2 are these files.
        const int opened = ::open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        ::dup2(opened, descriptor);
        ::close(opened);
    };
    redirect(table, STDOUT_FILENO);
    redirect(errors, STDERR_FILENO);

    pid_t child = 0;
    // startHook is called directly and the child is waited for here, bypassing RunningHooks; zero
    // means it started.
    const int failure = startHook(BRELK_DESCRIPTOR_HOOK, {"xx1.jpg"}, child);
    int status = -1;
    if (failure == 0) {
        ::waitpid(child, &status, 0);
    }

    ::dup2(output, STDOUT_FILENO);
    ::dup2(error, STDERR_FILENO);
    // The saved streams and the extra descriptors are closed and the variables unset before any
    // assertion, so a failure leaves the process as it was.
    for (int descriptor : {output, error, leftOpen, sockets[0], sockets[1]}) {
        ::close(descriptor);
    }
    ::unsetenv("BRELK_WATCH_OPTIONS");
    ::unsetenv("CREDENTIALS_DIRECTORY");
    ::unsetenv("HOOK_TEST_KEPT");
    ASSERT_EQ(failure, 0);
    EXPECT_EQ(status, 0);
    // Nothing reached standard output, which stands for the `--csv -` table.
    EXPECT_EQ(contentOf(table), "");
    EXPECT_EQ(contentOf(errors),
              "descriptors: 0 1 2\n"
              "BRELK_WATCH_OPTIONS=(unset)\n"
              "CREDENTIALS_DIRECTORY=(unset)\n"
              "HOOK_TEST_KEPT=yes\n");
}

TEST_F(SnapshotHookTest, AMissingProgramIsToldOnceAndWatchingGoesOn) {
    SnapshotHook hook((folder_ / "no-such-program").string(), running(), messages_);
    hook.run("xx1.jpg");
    hook.run("xx2.jpg");
    // Two runs, one message: the missing program is reported only once.
    EXPECT_EQ(messages(), "brelk-watch: " + (folder_ / "no-such-program").string() +
                              ": No such file or directory\n");
}

// A burst of snapshots must not start a mail program for each at once.
TEST_F(SnapshotHookTest, AtMostTheLimitRunAtOnceOfAllProgramsAndTheRestAreDroppedWithOneLine) {
    const fs::path gate = folder_ / "gate";
    const fs::path log = folder_ / "log";
    const std::string body = "echo \"$1\" >> '" + log.string() + "'; while [ ! -e '" +
                             gate.string() + "' ]; do sleep 0.05; done";
    // Both hooks share a limit of two, so the third and fourth runs are dropped while the first
    // two wait, and a single line is written for both.
    RunningHooks two(2, messages_);
    SnapshotHook first(script("first", body), two, messages_);
    SnapshotHook second(script("second", body), two, messages_);
    first.run("xx1.jpg");
    second.run("xx2.jpg");
    first.run("xx3.jpg");
    second.run("xx4.jpg");
    EXPECT_EQ(messages(), "brelk-watch: " + (folder_ / "first").string() +
                              ": not run: 2 hooks still running (--hook-limit); hooks are "
                              "dropped until one ends\n");

    std::ofstream{gate};
    ASSERT_TRUE(pollUntil(
        [&] {
            two.reapFinished();
            // The loop ends once both scripts have logged and, after reaping, take("probe")
            // returns true.
            return linesOf(contentOf(log)).size() == 2 && two.take("probe");
        },
        std::chrono::seconds(5)));
    two.failed();
    second.run("xx5.jpg");
    ASSERT_TRUE(
        pollUntil([&] { return linesOf(contentOf(log)).size() == 3; }, std::chrono::seconds(5)));
    std::vector<std::string> ran = linesOf(contentOf(log));
    std::sort(ran.begin(), ran.end());
    // Sorted because the two scripts append in either order; xx3 and xx4 never ran.
    EXPECT_EQ(ran, (std::vector<std::string>{"xx1.jpg", "xx2.jpg", "xx5.jpg"}));
}

}  // namespace
