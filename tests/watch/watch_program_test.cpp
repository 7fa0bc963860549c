// The real brelk-watch on the test cameras on 127.0.0.1 and on recordings,
// always without a display.

#include <gtest/gtest.h>
#include <sys/inotify.h>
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

#include "analysis/snapshot.h"
#include "mjpeg_test_server.h"
#include "rtsp_test_server.h"
#include "source/live_source.h"
#include "tests/scan/test_recordings.h"
#include "tests/support/jpeg_pictures.h"
#include "tests/support/repeat_until.h"
#include "tests/support/small_file_system.h"
#include "tests/watch/notify_socket.h"
#include "tests/watch/watch_run.h"
#include "tests/watch/watch_test_folder.h"
#include "watch/watch.h"

namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;
using std::chrono::seconds;

constexpr unsigned kGrey = 0x808080;
constexpr unsigned kBlue = 0x2040c0;
// What a stop signal may take, and a snapshot's time after another.
constexpr milliseconds kStopLimit{2000};

// A try to reach a camera that is off leaves no trace outside the program,
// so what it must not say once a try is looked for after `tries` more of its
// retry intervals.
void letTriesPass(int tries) {
    std::this_thread::sleep_for(tries * frame_source::kRetryInterval +
                                frame_source::kRetryInterval / 2);
}

struct PictureSize {
    int width;
    int height;
};

// The size of a whole JPEG file; zero for anything else.
PictureSize jpegSize(const std::string& path) {
    const std::optional<DecodedPicture> picture = decodedJpeg(contentOf(path));
    return picture ? PictureSize{picture->width, picture->height} : PictureSize{0, 0};
}

std::vector<std::string> fieldsOf(const std::string& row) {
    std::vector<std::string> fields;
    std::istringstream stream(row);
    for (std::string field; std::getline(stream, field, ',');) {
        fields.push_back(field);
    }
    return fields;
}

class WatchProgram : public WatchTestFolder {
  protected:
    WatchProgram() : WatchTestFolder("watch") {}

    std::vector<std::string> snapshots() const { return snapshotsIn(inFolder("snaps")); }
    // A file naming `uri`, for --source-file: a password on the command
    // line is told of.
    std::string sourceFile(const std::string& uri) const {
        std::ofstream(inFolder("camera.source")) << uri << "\n";
        return inFolder("camera.source");
    }
};

TEST_F(WatchProgram, SavesSnapshotsTwentyAnalysesApartWithRowsAndTheProgramRunForEach) {
    RtspTestServer camera;
    camera.requireLogin("admin", "secret");
    ASSERT_TRUE(camera.start(kGrey));
    const std::string uri =
        std::regex_replace(camera.uri(), std::regex("rtsp://"), "rtsp://admin:secret@");
    std::ofstream(inFolder("snaps/xx7.jpg")) << "an earlier snapshot";
    std::ofstream(inFolder("hook")) << "#!/bin/sh\necho \"$#:$1\" >> hook.log\n";
    fs::permissions(inFolder("hook"), fs::perms::owner_all);

    // A threshold below any total asks for a snapshot whenever the cooldown
    // lets it.
    const auto run = start({"--source-file", sourceFile(uri), "--threshold", "-1", "--out", "snaps",
                            "--csv", "found.csv", "--on-snapshot", inFolder("hook")});
    ASSERT_TRUE(pollUntil([&] { return snapshots().size() >= 4; }, seconds(20))) << run->err();
    run->signal(SIGTERM);
    ASSERT_EQ(run->exitStatus(kStopLimit), 0) << run->err();

    EXPECT_EQ(contentOf(inFolder("snaps/xx7.jpg")), "an earlier snapshot");
    const std::vector<std::string> saved = snapshots();
    ASSERT_GE(saved.size(), 4u);
    EXPECT_EQ(saved[1], "xx8.jpg");
    for (std::size_t i = 1; i < saved.size(); ++i) {
        const PictureSize size = jpegSize(inFolder("snaps/" + saved[i]));
        EXPECT_EQ(size.width, 640) << saved[i];
        EXPECT_EQ(size.height, 480) << saved[i];
    }

    const std::vector<std::string> rows = linesOf(contentOf(inFolder("found.csv")));
    ASSERT_EQ(rows.size(), saved.size());
    EXPECT_EQ(rows[0].rfind("time,source,snapshot,frame,seconds,variation,zone0,", 0), 0u);
    const std::regex localTime(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}[+-]\d\d:\d\d)");
    long lastFrame = 0;
    double lastSeconds = 0;
    for (std::size_t row = 1; row < rows.size(); ++row) {
        const std::vector<std::string> fields = fieldsOf(rows[row]);
        ASSERT_EQ(fields.size(), 6u + 25u) << rows[row];
        EXPECT_TRUE(std::regex_match(fields[0], localTime)) << fields[0];
        EXPECT_EQ(fields[1], camera.uri());
        EXPECT_EQ(fields[2], "snaps/" + saved[row]);
        const long frame = std::stol(fields[3]);
        const double secondsSinceStart = std::stod(fields[4]);
        if (row == 1) {
            // Asked for by the first analysis, saved with the second.
            EXPECT_EQ(frame, 2);
        } else {
            EXPECT_EQ(frame - lastFrame, 20);
            EXPECT_NEAR(secondsSinceStart - lastSeconds, 0.8, 0.4);
        }
        lastFrame = frame;
        lastSeconds = secondsSinceStart;
    }
    EXPECT_EQ(run->err().find("secret"), std::string::npos) << run->err();

    std::vector<std::string> hookRuns;
    for (std::size_t i = 1; i < saved.size(); ++i) {
        hookRuns.push_back("1:snaps/" + saved[i]);
    }
    ASSERT_TRUE(pollUntil(
        [&] { return linesOf(contentOf(inFolder("hook.log"))).size() >= hookRuns.size(); },
        seconds(5)));
    std::vector<std::string> logged = linesOf(contentOf(inFolder("hook.log")));
    std::sort(logged.begin(), logged.end());
    std::sort(hookRuns.begin(), hookRuns.end());
    EXPECT_EQ(logged, hookRuns);
}

class CameraSwitchedOffAndOn : public WatchProgram,
                               public ::testing::WithParamInterface<const char*> {
  protected:
    std::unique_ptr<TestCameraServer> camera() const {
        if (std::string(GetParam()) == "rtsp") {
            return std::make_unique<RtspTestServer>();
        }
        return std::make_unique<MjpegTestServer>();
    }
};

TEST_P(CameraSwitchedOffAndOn, IsToldOnceEachWayAndWatchedAgain) {
    const std::unique_ptr<TestCameraServer> camera = this->camera();
    ASSERT_TRUE(camera->start(kGrey));
    NotifySocket manager;
    WatchSetup setup;
    setup.environment = {manager.variable()};
    const auto run = std::make_unique<WatchRun>(
        folder_, std::vector<std::string>{"--source", camera->uri(), "--out", "snaps"}, setup);
    // Ready with the first frame, which the background starts from.
    const std::vector<std::string> notices = manager.until("READY=1", seconds(15));
    ASSERT_NE(std::find(notices.begin(), notices.end(), "READY=1"), notices.end()) << run->err();
    EXPECT_EQ(run->err(), "");

    camera->stop();
    ASSERT_TRUE(pollUntil([&] { return !run->err().empty(); }, seconds(15)));
    letTriesPass(2);
    ASSERT_TRUE(camera->start(kBlue));
    // The new colour against the background of the old one.
    ASSERT_TRUE(pollUntil([&] { return snapshots().size() == 1; }, seconds(20))) << run->err();
    run->signal(SIGINT);
    ASSERT_EQ(run->exitStatus(kStopLimit), 0);

    // The drop, then what the retries found, when that was another reason.
    const std::vector<std::string> lines = linesOf(run->err());
    ASSERT_GE(lines.size(), 2u) << run->err();
    ASSERT_LE(lines.size(), 3u) << run->err();
    for (std::size_t lost = 0; lost + 1 < lines.size(); ++lost) {
        EXPECT_EQ(lines[lost].rfind("brelk-watch: " + camera->uri() + ": ", 0), 0u) << lines[lost];
        EXPECT_NE(lines[lost].find("trying again every 2 s"), std::string::npos) << lines[lost];
    }
    if (lines.size() == 3) {
        EXPECT_NE(lines[0], lines[1]);
    }
    EXPECT_EQ(lines.back(), "brelk-watch: " + camera->uri() + ": back");
}

INSTANTIATE_TEST_SUITE_P(Servers, CameraSwitchedOffAndOn, ::testing::Values("rtsp", "mjpeg"));

// A camera that refuses, and one that takes the connection and never answers.
class SourceNeverReachable : public WatchProgram, public ::testing::WithParamInterface<int (*)()> {
  protected:
    std::string uri() const {
        return "rtsp://admin:secret@127.0.0.1:" + std::to_string(GetParam()()) + "/live";
    }
};

TEST_P(SourceNeverReachable, IsToldOnceAndTheProgramStopsAtOnce) {
    const auto run = start({"--source-file", sourceFile(uri()), "--out", "snaps"});
    ASSERT_TRUE(pollUntil([&] { return !run->err().empty(); }, seconds(10)));
    letTriesPass(2);
    const auto stopped = std::chrono::steady_clock::now();
    run->signal(SIGTERM);
    ASSERT_EQ(run->exitStatus(kStopLimit), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - stopped, kStopLimit);

    const std::vector<std::string> lines = linesOf(run->err());
    ASSERT_EQ(lines.size(), 1u) << run->err();
    EXPECT_EQ(lines[0].find("secret"), std::string::npos);
    EXPECT_NE(lines[0].find("127.0.0.1"), std::string::npos) << lines[0];
    EXPECT_TRUE(fs::is_empty(inFolder("snaps")));
}

TEST_P(SourceNeverReachable, StopsAtOnceWhileTheFirstFrameIsAwaited) {
    const auto run =
        start({"--source-file", sourceFile(uri()), "--out", "snaps", "--csv", "found.csv"});
    // The table's header is written before the source is opened.
    ASSERT_TRUE(pollUntil([&] { return linesOf(contentOf(inFolder("found.csv"))).size() == 1; },
                          seconds(10)))
        << run->err();
    const auto stopped = std::chrono::steady_clock::now();
    run->signal(SIGINT);
    ASSERT_EQ(run->exitStatus(kStopLimit), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - stopped, kStopLimit);
    EXPECT_EQ(linesOf(contentOf(inFolder("found.csv"))).size(), 1u);
}

// As settings written before --source-file have it: it works, but the
// password stands in the process list.
TEST_F(WatchProgram, APasswordOnTheCommandLineIsToldOfWithoutShowingIt) {
    const std::string port = std::to_string(closedLoopbackPort());
    const auto run = start({"--source", "rtsp://admin:secret@127.0.0.1:" + port + "/live"});
    ASSERT_TRUE(pollUntil([&] { return linesOf(run->err()).size() >= 2; }, seconds(10)));
    run->signal(SIGTERM);
    ASSERT_EQ(run->exitStatus(kStopLimit), 0);
    EXPECT_EQ(linesOf(run->err())[0],
              "brelk-watch: rtsp://127.0.0.1:" + port +
                  "/live: the password given with --source can be read by every local user; "
                  "name the source with --source-file FILE instead");
    EXPECT_EQ(run->err().find("secret"), std::string::npos) << run->err();
}

INSTANTIATE_TEST_SUITE_P(Cameras, SourceNeverReachable,
                         ::testing::Values(&closedLoopbackPort, &silentLoopbackPort),
                         [](const auto& info) { return info.index == 0 ? "Refusing" : "Silent"; });

TEST_F(WatchProgram, StopSignalDuringASaveLeavesWholeSnapshotsAndRowsOnly) {
    RtspTestServer camera;
    ASSERT_TRUE(camera.start(kGrey));
    const int events = ::inotify_init1(IN_CLOEXEC);
    ASSERT_GE(::inotify_add_watch(events, inFolder("snaps").c_str(), IN_CREATE), 0);
    const auto run = start(
        {"--source", camera.uri(), "--threshold", "-1", "--out", "snaps", "--csv", "found.csv"});
    // A snapshot's name appears only once it is whole: the signal comes as
    // the second one lands, while its row is still to be written.
    char event[sizeof(inotify_event) + 256];
    for (int created = 0; created < 2;) {
        ASSERT_GT(::read(events, event, sizeof event), 0);
        created += reinterpret_cast<inotify_event*>(event)->mask & IN_CREATE ? 1 : 0;
    }
    run->signal(SIGTERM);
    ::close(events);
    ASSERT_EQ(run->exitStatus(kStopLimit), 0) << run->err();

    const std::vector<std::string> saved = snapshots();
    ASSERT_FALSE(saved.empty());
    EXPECT_EQ(static_cast<std::size_t>(std::distance(fs::directory_iterator(inFolder("snaps")),
                                                     fs::directory_iterator())),
              saved.size())
        << "a file that is not a snapshot was left";
    for (const std::string& name : saved) {
        const std::string path = inFolder("snaps/" + name);
        EXPECT_EQ(jpegSize(path).width, 640) << name;
    }
    const std::string table = contentOf(inFolder("found.csv"));
    ASSERT_FALSE(table.empty());
    EXPECT_EQ(table.back(), '\n');
    EXPECT_EQ(linesOf(table).size(), saved.size() + 1);
}

// Snapshots past the file-size limit: at most a line a second, each saying
// how many went unsaid since the one before, whose numbers are used up all
// the same; no file, row or program run for any of them.
TEST_F(WatchProgram, FailedSavesAreToldAtMostOnceASecondWithTheirNumbersUsedUp) {
    RtspTestServer camera;
    ASSERT_TRUE(camera.start(kGrey));
    std::ofstream(inFolder("hook")) << "#!/bin/sh\necho \"$1\" >> hook.log\n";
    fs::permissions(inFolder("hook"), fs::perms::owner_all);
    const std::regex line(
        R"(brelk-watch: snaps/xx(\d+)\.jpg: [^(]+( \((\d+) more snapshots? not written since the line before\))?)");
    WatchSetup smallFiles;
    smallFiles.fileSizeLimit = 100000;
    const auto run = std::make_unique<WatchRun>(
        folder_,
        std::vector<std::string>{"--source", camera.uri(), "--threshold", "-1", "--format", "bmp",
                                 "--out", "snaps", "--csv", "found.csv", "--on-snapshot",
                                 inFolder("hook")},
        smallFiles);
    ASSERT_TRUE(pollUntil([&] { return run->err().find("more snapshot") != std::string::npos; },
                          seconds(20)))
        << run->err();
    run->signal(SIGTERM);
    ASSERT_EQ(run->exitStatus(kStopLimit), 0) << run->err();

    const std::vector<std::string> lines = linesOf(run->err());
    ASSERT_GE(lines.size(), 2u);
    long lastNumber = 0;
    for (const std::string& text : lines) {
        std::smatch parts;
        ASSERT_TRUE(std::regex_match(text, parts, line)) << text;
        const long number = std::stol(parts[1]);
        const long unsaid = parts[3].matched ? std::stol(parts[3]) : 0;
        EXPECT_EQ(number - lastNumber - 1, unsaid) << text;
        lastNumber = number;
    }
    EXPECT_EQ(lines[0].rfind("brelk-watch: snaps/xx1.jpg: ", 0), 0u) << lines[0];
    EXPECT_TRUE(snapshots().empty());
    EXPECT_EQ(linesOf(contentOf(inFolder("found.csv"))).size(), 1u);
    EXPECT_FALSE(fs::exists(inFolder("hook.log")));
}

TEST_F(WatchProgram, ATableItDidNotWriteIsRefusedAndLeftAsItWas) {
    std::ofstream(inFolder("notes.csv")) << "name,phone\n";
    makeWhiteJpegRecording(inFolder("white.avi"), 64, 48, 5);
    const auto run =
        start({"--source", inFolder("white.avi"), "--out", "snaps", "--csv", "notes.csv"});
    EXPECT_EQ(run->exitStatus(seconds(10)), 2);
    EXPECT_EQ(linesOf(run->err()),
              std::vector<std::string>{
                  "brelk-watch: notes.csv: exists and is not a table of brelk-watch; it is left "
                  "as it is"});
    EXPECT_EQ(contentOf(inFolder("notes.csv")), "name,phone\n");
}

TEST_F(WatchProgram, RecordingPlaysAtItsPaceAndEndsTheRunWithSnapshotsAtItsSize) {
    const std::string recording = inFolder("white.avi");
    makeWhiteJpegRecording(recording, 800, 600, 50);
    const auto started = std::chrono::steady_clock::now();
    // The white against brelk's black start asks for the one snapshot.
    const auto run = start({"--source", recording, "--from-black", "--out", "snaps"});
    ASSERT_EQ(run->exitStatus(seconds(20)), 0) << run->err();
    EXPECT_GE(std::chrono::steady_clock::now() - started, milliseconds(1500));
    EXPECT_EQ(run->err(), "");
    const std::vector<std::string> saved = snapshots();
    ASSERT_EQ(saved.size(), 1u);
    const PictureSize size = jpegSize(inFolder("snaps/xx1.jpg"));
    EXPECT_EQ(size.width, 800);
    EXPECT_EQ(size.height, 600);
}

// One passer-by, as brelk would see a white scene after its black start:
// one snapshot, one event, ended by the gap after it or by the recording's
// end.
class EventOfARecording : public WatchProgram, public ::testing::WithParamInterface<const char*> {};

TEST_P(EventOfARecording, RunsTheStartAndEndProgramsWithTheEventInTheirEnvironment) {
    makeWhiteJpegRecording(inFolder("white.avi"), 64, 48, 75);
    const std::string log =
        "echo \"$0 $# $1 $BRELK_EVENT $BRELK_EVENT_SNAPSHOTS $BRELK_TOTAL "
        "$BRELK_TIME\" >> events.log\n";
    for (const char* hook : {"started", "ended"}) {
        std::ofstream(inFolder(hook)) << "#!/bin/sh\n" << log;
        fs::permissions(inFolder(hook), fs::perms::owner_all);
    }
    const auto run = start({"--source", "white.avi", "--from-black", "--out", "snaps", "--csv",
                            "found.csv", "--event-gap", GetParam(), "--on-event-start",
                            inFolder("started"), "--on-event-end", inFolder("ended")});
    ASSERT_EQ(run->exitStatus(seconds(20)), 0) << run->err();
    ASSERT_TRUE(pollUntil([&] { return linesOf(contentOf(inFolder("events.log"))).size() == 2; },
                          seconds(5)));

    const std::vector<std::string> row = fieldsOf(linesOf(contentOf(inFolder("found.csv"))).at(1));
    const std::string event = "1 snaps/xx1.jpg 1 1 " + row[5] + " " + row[0];
    EXPECT_EQ(linesOf(contentOf(inFolder("events.log"))),
              (std::vector<std::string>{inFolder("started") + " " + event,
                                        inFolder("ended") + " " + event}));
    EXPECT_EQ(run->err(), "");
}

INSTANTIATE_TEST_SUITE_P(Gaps, EventOfARecording, ::testing::Values("1", "100"),
                         [](const auto& info) {
                             return info.index == 0 ? "EndedByTheGap" : "EndedByTheRecordingsEnd";
                         });

TEST_F(WatchProgram, SourceThatCannotBeTriedIsRefused) {
    for (const std::string& source : {std::string("ftp://127.0.0.1/cam"), inFolder("gone.mkv")}) {
        const auto run = start({"--source", source, "--out", "snaps"});
        EXPECT_EQ(run->exitStatus(seconds(10)), 2) << source;
        const std::vector<std::string> lines = linesOf(run->err());
        ASSERT_EQ(lines.size(), 2u) << run->err();
        EXPECT_EQ(lines[1], "Try 'brelk-watch --help' for more information.");
    }
}

// A snapshot every 20 analyses: the newest three stay, and no other file.
TEST_F(WatchProgram, KeepsItsLimitOverARunOfManySnapshotsAndLeavesOtherFiles) {
    RtspTestServer camera;
    ASSERT_TRUE(camera.start(kGrey));
    for (const char* foreign : {"notes.txt", "xx01.jpg", "xx2.jpeg"}) {
        std::ofstream(inFolder("snaps/") + foreign) << foreign;
    }
    const auto run =
        start({"--source", camera.uri(), "--threshold", "-1", "--out", "snaps", "--keep", "3"});
    std::size_t most = 0;
    ASSERT_TRUE(pollUntil(
        [&] {
            const std::vector<std::string> saved = snapshots();
            most = std::max(most, saved.size());
            return !saved.empty() && saved.back() == "xx10.jpg";
        },
        seconds(30)))
        << run->err();
    run->signal(SIGTERM);
    ASSERT_EQ(run->exitStatus(kStopLimit), 0) << run->err();

    // One more for a moment at most: removing follows the writing.
    EXPECT_LE(most, 4u);
    const std::vector<std::string> saved = snapshots();
    ASSERT_EQ(saved.size(), 3u);
    const int newest = std::stoi(saved.back().substr(2));
    EXPECT_EQ(saved,
              (std::vector<std::string>{"xx" + std::to_string(newest - 2) + ".jpg",
                                        "xx" + std::to_string(newest - 1) + ".jpg", saved.back()}));
    for (const char* foreign : {"notes.txt", "xx01.jpg", "xx2.jpeg"}) {
        EXPECT_EQ(contentOf(inFolder("snaps/") + foreign), foreign);
    }
    EXPECT_EQ(run->err(), "");
}

// A 2 MiB file system that another program's file has nearly filled.
TEST_F(WatchProgram, ADiskBelowTheFreeFloorHoldsSavingWithOneLineUntilSpaceComesBack) {
    const SmallFileSystem disk(inFolder("snaps"), 2 << 20);
    if (!disk.mounted()) {
        GTEST_SKIP() << "mounting a tmpfs needs root";
    }
    writeFileOfSize(inFolder("snaps/other"), 3 << 19);
    RtspTestServer camera;
    ASSERT_TRUE(camera.start(kGrey));
    const auto run = start(
        {"--source", camera.uri(), "--threshold", "-1", "--out", "snaps", "--min-free", "1M"});
    ASSERT_TRUE(pollUntil([&] { return !run->err().empty(); }, seconds(20)));
    // Nothing outside the program sees a snapshot fall due that is not
    // saved: three cooldowns let three of them.
    std::this_thread::sleep_for(3 * kSaveCooldownPaints * kTickInterval);
    EXPECT_EQ(
        linesOf(run->err()),
        std::vector<std::string>{"brelk-watch: snaps: 0.5 MB free, less than the 1.0 MB to keep "
                                 "free, and no older snapshot left to remove: snapshot not "
                                 "saved"});
    EXPECT_TRUE(snapshots().empty());

    fs::remove(inFolder("snaps/other"));
    ASSERT_TRUE(pollUntil([&] { return !snapshots().empty(); }, seconds(10))) << run->err();
    run->signal(SIGTERM);
    ASSERT_EQ(run->exitStatus(kStopLimit), 0) << run->err();
    const std::vector<std::string> lines = linesOf(run->err());
    ASSERT_EQ(lines.size(), 2u) << run->err();
    EXPECT_TRUE(std::regex_match(
        lines[1],
        std::regex(R"(brelk-watch: snaps: saving again( \([1-9]\d* more not saved before\))?)")))
        << lines[1];
}

// A recording is not tried again: one line says why it ended.
TEST_F(WatchProgram, AFileThatIsNotAVideoEndsTheRunWithOneLine) {
    std::ofstream(inFolder("notes.mkv")) << "not a video at all\n";
    const auto run = start({"--source", inFolder("notes.mkv"), "--out", "snaps"});
    EXPECT_EQ(run->exitStatus(seconds(15)), 1);
    EXPECT_EQ(linesOf(run->err()),
              std::vector<std::string>{"brelk-watch: " + inFolder("notes.mkv") + ": not a video"});
}

}  // namespace
