// brelk-watch as the service manager runs it: what it tells systemd, a
// restart on a still scene, and the unit's way of handing it the camera.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "rtsp_test_server.h"
#include "tests/support/repeat_until.h"
#include "tests/watch/notify_socket.h"
#include "tests/watch/watch_run.h"
#include "tests/watch/watch_test_folder.h"

namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;
using std::chrono::seconds;

constexpr unsigned kGrey = 0x808080;
constexpr milliseconds kStopLimit{2000};
// The first frame of a camera, or the first retry of one that is away.
constexpr seconds kReadyLimit{15};

std::vector<std::string> matching(const std::vector<std::string>& lines, const std::string& start) {
    std::vector<std::string> found;
    std::copy_if(lines.begin(), lines.end(), std::back_inserter(found),
                 [&](const std::string& line) { return line.rfind(start, 0) == 0; });
    return found;
}

class WatchService : public WatchTestFolder {
  protected:
    WatchService() : WatchTestFolder("watch-service") {}

    std::unique_ptr<WatchRun> startService(const std::vector<std::string>& arguments,
                                           const std::vector<std::string>& environment,
                                           bool unprivileged = false) const {
        WatchSetup setup;
        setup.environment = environment;
        setup.unprivileged = unprivileged;
        return start(arguments, setup);
    }
};

TEST_F(WatchService, IsReadyWithTheFirstFrameAndAliveWithItsStatusUntilItStops) {
    RtspTestServer camera;
    ASSERT_TRUE(camera.start(kGrey));
    NotifySocket manager;
    const auto run = startService({"--source", camera.uri(), "--threshold", "-1", "--out", "snaps"},
                                  {manager.variable(), "WATCHDOG_USEC=1000000"});

    const std::vector<std::string> untilReady = manager.until("READY=1", kReadyLimit);
    ASSERT_FALSE(matching(untilReady, "READY=1").empty()) << run->err();
    // The first notice, after the first frame.
    EXPECT_EQ(untilReady.front(), "READY=1");
    const std::vector<std::string> firstStatus = matching(untilReady, "STATUS=");
    ASSERT_EQ(firstStatus.size(), 1u);
    EXPECT_EQ(firstStatus[0].rfind("STATUS=last frame ", 0), 0u) << firstStatus[0];

    const std::vector<std::string> running = manager.until("nothing ends this", seconds(3));
    const std::regex status(
        R"(STATUS=last frame \d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}[+-]\d\d:\d\d, (\d+) snapshots?)");
    const std::vector<std::string> statuses = matching(running, "STATUS=");
    ASSERT_GE(statuses.size(), 4u);
    for (const std::string& line : statuses) {
        EXPECT_TRUE(std::regex_match(line, status)) << line;
    }
    std::smatch last;
    ASSERT_TRUE(std::regex_match(statuses.back(), last, status));
    EXPECT_GE(std::stol(last[1]), 2) << "a snapshot every 20 frames, 0.8 s";
    // Half the watchdog's second, give or take a late tick.
    const std::size_t pings = matching(running, "WATCHDOG=1").size();
    EXPECT_GE(pings, 5u);
    EXPECT_LE(pings, 7u);
    EXPECT_TRUE(matching(running, "READY=1").empty()) << "ready once";

    run->signal(SIGTERM);
    const std::vector<std::string> end = manager.until("STOPPING=1", kStopLimit);
    EXPECT_FALSE(matching(end, "STOPPING=1").empty());
    EXPECT_EQ(run->exitStatus(kStopLimit), 0) << run->err();
}

// systemd waits for READY=1 before it starts what comes after the service;
// a camera that is off must not hold that up.
TEST_F(WatchService, IsReadyOnceACameraThatIsAwayIsTriedAgain) {
    NotifySocket manager;
    const std::string uri = "rtsp://127.0.0.1:" + std::to_string(closedLoopbackPort()) + "/live";
    const auto run = startService({"--source", uri, "--out", "snaps"}, {manager.variable()});

    const std::vector<std::string> notices = manager.until("READY=1", kReadyLimit);
    ASSERT_FALSE(matching(notices, "READY=1").empty()) << run->err();
    EXPECT_EQ(matching(notices, "STATUS="),
              std::vector<std::string>{"STATUS=waiting for the first frame, 0 snapshots"});
    // Without a watchdog in the environment, none is fed.
    EXPECT_TRUE(matching(manager.until("WATCHDOG=1", seconds(2)), "WATCHDOG=1").empty());
    run->signal(SIGTERM);
    EXPECT_EQ(run->exitStatus(kStopLimit), 0);
}

// Each start takes the scene as it finds it: a mail hook would otherwise
// send a false alert at every restart.
TEST_F(WatchService, ARestartOnAStillSceneSavesAndRunsNothingUnlessItStartsFromBlack) {
    RtspTestServer camera;
    ASSERT_TRUE(camera.start(kGrey));
    std::ofstream(inFolder("hook")) << "#!/bin/sh\necho \"$1\" >> hook.log\n";
    fs::permissions(inFolder("hook"), fs::perms::owner_all);
    const std::vector<std::string> arguments{"--source", camera.uri(),    "--out",
                                             "snaps",    "--on-snapshot", inFolder("hook")};

    for (int round = 0; round < 2; ++round) {
        NotifySocket manager;
        const auto run = startService(arguments, {manager.variable()});
        ASSERT_FALSE(matching(manager.until("READY=1", kReadyLimit), "READY=1").empty())
            << run->err();
        // More than the 20 frames of a cooldown.
        std::this_thread::sleep_for(milliseconds(1500));
        run->signal(SIGTERM);
        ASSERT_EQ(run->exitStatus(kStopLimit), 0) << run->err();
        EXPECT_EQ(run->err(), "");
    }
    EXPECT_TRUE(snapshotsIn(inFolder("snaps")).empty());
    EXPECT_FALSE(fs::exists(inFolder("hook.log")));

    std::vector<std::string> fromBlack = arguments;
    fromBlack.push_back("--from-black");
    NotifySocket manager;
    const auto run = startService(fromBlack, {manager.variable()});
    ASSERT_TRUE(pollUntil([&] { return snapshotsIn(inFolder("snaps")).size() == 1; }, kReadyLimit))
        << run->err();
    run->signal(SIGTERM);
    EXPECT_EQ(run->exitStatus(kStopLimit), 0);
}

// What systemd makes of the unit for brelk-watch@garden, set up as the
// README and the examples say: the command line and environment it starts
// the program with, the credential handed over, the folders it makes. There
// is no service manager in the tests; this reads the unit as it would.
class ServiceSetUp {
  public:
    ServiceSetUp(const std::string& root, const std::string& cameraUri)
        : root_(root),
          state_(root + "/state"),
          cache_(root + "/cache"),
          credentials_(root + "/credentials") {
        for (const std::string& folder :
             {state_ + "/brelk/garden", cache_ + "/brelk/garden", credentials_}) {
            fs::create_directories(folder);
            handOver(folder);
        }
        // The example of the source with its line changed, as a user copies
        // and edits it; systemd copies it into the credentials' folder.
        std::string source;
        for (const std::string& line :
             linesOf(contentOf(BRELK_WATCH_EXAMPLES "/brelk-watch.source.example"))) {
            source += (line.empty() || line[0] == '#' ? line : cameraUri) + "\n";
        }
        std::ofstream(credentials_ + "/source") << source;
        handOver(credentials_ + "/source");
        fs::permissions(credentials_ + "/source", fs::perms::owner_read);
        options_ = settingsOptions();
    }

    // A program for each snapshot, as the settings may name one.
    void addOptions(const std::string& more) { options_ += " " + more; }
    std::string stateFolder() const { return state_ + "/brelk/garden"; }

    std::vector<std::string> arguments() const {
        std::vector<std::string> words;
        std::istringstream line(withSpecifiers(unitLines("ExecStart=").at(0)));
        std::string word;
        line >> word;  // the installed program; the tests start the built one
        while (line >> word) {
            if (word == "$BRELK_WATCH_OPTIONS") {
                std::istringstream options(options_);
                for (std::string option; options >> option;) {
                    words.push_back(option);
                }
            } else {
                words.push_back(word);
            }
        }
        return words;
    }

    std::vector<std::string> environment() const {
        // The service's user has a home it cannot write to.
        std::vector<std::string> variables{"HOME=/nonexistent",
                                           "CREDENTIALS_DIRECTORY=" + credentials_,
                                           "BRELK_WATCH_OPTIONS=" + options_};
        for (const std::string& line : unitLines("Environment=")) {
            std::istringstream assignments(withSpecifiers(line));
            for (std::string assignment; assignments >> assignment;) {
                variables.push_back(assignment);
            }
        }
        return variables;
    }

  private:
    // The unit's values of `key`, in order.
    static std::vector<std::string> unitLines(const std::string& key) {
        std::vector<std::string> values;
        for (const std::string& line : linesOf(contentOf(BRELK_WATCH_UNIT))) {
            if (line.rfind(key, 0) == 0) {
                values.push_back(line.substr(key.size()));
            }
        }
        return values;
    }
    static std::string settingsOptions() {
        const std::string key = "BRELK_WATCH_OPTIONS=";
        for (const std::string& line :
             linesOf(contentOf(BRELK_WATCH_EXAMPLES "/brelk-watch.conf.example"))) {
            if (line.rfind(key, 0) == 0) {
                return line.substr(key.size());
            }
        }
        return {};
    }
    std::string withSpecifiers(std::string text) const {
        const std::pair<std::string, std::string> specifiers[] = {
            {"%i", "garden"}, {"%S", state_}, {"%C", cache_}, {"%d", credentials_}};
        for (const auto& [specifier, value] : specifiers) {
            for (std::size_t at; (at = text.find(specifier)) != std::string::npos;) {
                text.replace(at, specifier.size(), value);
            }
        }
        return text;
    }
    // To the user the program runs as, when the test is root.
    static void handOver(const std::string& path) {
        if (::geteuid() == 0) {
            constexpr uid_t kNobody = 65534;
            EXPECT_EQ(::chown(path.c_str(), kNobody, kNobody), 0) << path;
        }
    }

    std::string root_;
    std::string state_;
    std::string cache_;
    std::string credentials_;
    std::string options_;
};

// Each NUL-separated string of a /proc file.
std::vector<std::string> procStrings(pid_t pid, const char* file) {
    std::vector<std::string> strings;
    std::istringstream content(contentOf("/proc/" + std::to_string(pid) + "/" + file));
    for (std::string each; std::getline(content, each, '\0');) {
        strings.push_back(each);
    }
    return strings;
}

std::string joined(const std::vector<std::string>& strings) {
    std::string text;
    for (const std::string& each : strings) {
        text += each + " ";
    }
    return text;
}

TEST_F(WatchService, TheUnitsWayKeepsThePasswordOffEveryCommandLineAndOutOfTheEnvironment) {
    RtspTestServer camera;
    camera.requireLogin("admin", "s3cret-pw");
    ASSERT_TRUE(camera.start(kGrey));
    const std::string uri =
        std::regex_replace(camera.uri(), std::regex("rtsp://"), "rtsp://admin:s3cret-pw@");
    ServiceSetUp service(folder_, uri);
    // The hook records what any user sees of it.
    std::ofstream(inFolder("hook")) << "#!/bin/sh\ntr '\\0' ' ' < /proc/$$/cmdline > \"$1.seen\"\n"
                                       "tr '\\0' ' ' < /proc/$$/environ >> \"$1.seen\"\n";
    fs::permissions(inFolder("hook"), fs::perms::all);
    fs::permissions(folder_, fs::perms::all);
    service.addOptions("--threshold -1 --on-snapshot " + inFolder("hook"));

    NotifySocket manager;
    std::vector<std::string> environment = service.environment();
    environment.push_back(manager.variable());
    const auto run = startService(service.arguments(), environment, true);
    const std::vector<std::string> notices = manager.until("READY=1", kReadyLimit);
    ASSERT_FALSE(matching(notices, "READY=1").empty()) << run->err();
    // Frames came: the camera took the login from the credential.
    ASSERT_EQ(matching(notices, "STATUS=last frame ").size(), 1u) << run->err();

    const std::string cmdline = joined(procStrings(run->pid(), "cmdline"));
    const std::string environ = joined(procStrings(run->pid(), "environ"));
    EXPECT_NE(cmdline.find("--out " + service.stateFolder()), std::string::npos) << cmdline;
    EXPECT_EQ(cmdline.find("s3cret-pw"), std::string::npos) << cmdline;
    EXPECT_EQ(environ.find("s3cret-pw"), std::string::npos) << environ;

    const std::string seen = service.stateFolder() + "/xx1.jpg.seen";
    ASSERT_TRUE(pollUntil([&] { return !contentOf(seen).empty(); }, seconds(10))) << run->err();
    run->signal(SIGTERM);
    ASSERT_EQ(run->exitStatus(kStopLimit), 0) << run->err();
    EXPECT_NE(contentOf(seen).find("xx1.jpg"), std::string::npos) << contentOf(seen);
    EXPECT_EQ(contentOf(seen).find("s3cret-pw"), std::string::npos) << contentOf(seen);
    // Nor any of GLib's complaints about a home it cannot write to.
    EXPECT_EQ(run->err(), "");
}

}  // namespace
