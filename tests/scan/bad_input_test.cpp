/*
 * Runs brelk-scan over one bad input followed by a good recording and checks that exactly one
 * error line names the bad input and its reason, that the exit code is 1, and that the good
 * recording still gets its CSV row. Each BadInput case's make function builds the bad input in the
 * test's folder and returns the name passed on the command line, and cases marked scannedFirst
 * also yield a snapshot row before the fault. Further tests refuse a URI holding a control
 * character before anything is scanned, bound the memory used on a huge declared frame size, and
 * scan unusual frame sizes at their own size.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/scan/scan_run.h"
#include "tests/scan/test_recordings.h"
#include "tests/support/unprivileged.h"

namespace {

constexpr char kGood[] = "good.avi";

// Each case makes one bad recording in the folder and names it.
struct BadInput {
    // Used as the test's name in the instantiation and by PrintTo.
    const char* name;
    // Given the folder as pathOf("") returns it, ending in a slash; returns the name or URI to
    // scan from the working folder.
    std::string (*make)(const std::string& folder);
    // What the one line that names it says, or how it starts.
    std::string reason;
    // Frames decoded before the fault; a white recording asks for a
    // snapshot at once.
    bool scannedFirst;
    // Scanned by an unprivileged user, whom permissions bind.
    bool byWorker = false;
};

// Lets gtest print a case by its name instead of its raw bytes.
void PrintTo(const BadInput& c, std::ostream* os) {
    *os << c.name;
}

// Creates nothing, so the name refers to no file at all.
std::string missingFile(const std::string&) {
    return "missing.avi";
}

std::string directory(const std::string& folder) {
    ::mkdir((folder + "/recordings.avi").c_str(), 0755);
    return "recordings.avi";
}

std::string emptyFile(const std::string& folder) {
    // The temporary stream creates the file and closes it at once, leaving it with zero bytes.
    std::ofstream(folder + "/empty.avi");
    return "empty.avi";
}

std::string textFile(const std::string& folder) {
    std::ofstream(folder + "/notes.avi") << "Meeting at ten; bring the camera.\n";
    return "notes.avi";
}

std::string audioOnly(const std::string& folder) {
    makeAudioOnlyRecording(folder + "/tone.wav");
    return "tone.wav";
}

// A 100-frame white AVI copied only in part by writeFirstHalf, so its header promises more than
// the file holds.
std::string cutShortAvi(const std::string& folder) {
    makeWhiteRecording(folder + "/whole.avi", 100);
    writeFirstHalf(folder + "/whole.avi", folder + "/half.avi");
    return "half.avi";
}

// 100 white 320x240 frames at 25 per second, encoded as VP8 in Matroska through a GStreamer
// pipeline, then copied only in part.
std::string cutShortMatroska(const std::string& folder) {
    makeRecording(
        "videotestsrc pattern=white num-buffers=100 ! "
        "video/x-raw,width=320,height=240,framerate=25/1 ! vp8enc deadline=1 ! matroskamux",
        folder + "/whole.mkv");
    writeFirstHalf(folder + "/whole.mkv", folder + "/half.mkv");
    return "half.mkv";
}

// Scanned by the user nobody where the suite runs as root.
std::string unreadableFile(const std::string& folder) {
    // The folder goes to the worker before the file is made; chmod 0 then takes every permission
    // away, and the case runs byWorker because root ignores permissions.
    handToWorker(folder);
    makeWhiteRecording(folder + "/locked.avi", 2);
    ::chmod((folder + "/locked.avi").c_str(), 0);
    return "locked.avi";
}

std::string namedPipe(const std::string& folder) {
    ::mkfifo((folder + "/pipe.avi").c_str(), 0600);
    return "pipe.avi";
}

// The same FIFO, reached through a file URI instead of a path.
std::string namedPipeByUri(const std::string& folder) {
    ::mkfifo((folder + "/pipe.avi").c_str(), 0600);
    return "file://" + folder + "pipe.avi";
}

// Only the header's declared size is huge: 30000x30000 pixels over 5 frames.
std::string framesTooLarge(const std::string& folder) {
    makeDeclaredSizeRecording(folder + "/huge.mkv", 30000, 30000, 5);
    return "huge.mkv";
}

class BadInputTest : public ScanTest, public ::testing::WithParamInterface<BadInput> {};

TEST_P(BadInputTest, OneLineNamesItAndTheNextRecordingIsStillScanned) {
    const std::string bad = GetParam().make(pathOf(""));
    makeWhiteRecording(pathOf(kGood), 5);

    RunSetup setup;
    setup.byWorker = GetParam().byWorker;
    // The bad input comes first, so the good recording's row shows that scanning goes on past the
    // failure.
    const ScanRun run = scan({"--from-black", "--csv", "-", bad, kGood}, setup);

    // Exit code 1 even though the good recording was scanned.
    EXPECT_EQ(run.exitCode, 1);
    const std::vector<std::string> errors = linesOf(run.err);
    ASSERT_EQ(errors.size(), 1u) << run.err;
    // rfind at position 0 is a starts-with test, so a reason such as the Matroska one may go on
    // with the position where the video ends.
    EXPECT_EQ(errors[0].rfind("brelk-scan: " + bad + ": " + GetParam().reason, 0), 0u) << errors[0];
    const std::vector<std::string> rows = linesOf(run.out);
    // Row 0 is the header and the last row the good recording; a third row is the bad recording's
    // snapshot.
    ASSERT_EQ(rows.size(), GetParam().scannedFirst ? 3u : 2u) << run.out;
    if (GetParam().scannedFirst) {
        EXPECT_EQ(rows[1].rfind(bad + ",xx1.jpg,2,", 0), 0u) << rows[1];
        EXPECT_TRUE(isJpegSnapshot(pathOf("xx1.jpg"), 320, 240));
    }
    EXPECT_EQ(rows.back().rfind(std::string(kGood) + ",", 0), 0u) << rows.back();
}

// Each case's name becomes its test's name.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadInputTest,
    ::testing::Values(
        BadInput{"Missing", missingFile, "No such file or directory", false},
        BadInput{"Unreadable", unreadableFile, "Permission denied", false, true},
        BadInput{"Directory", directory, "Is a directory", false},
        BadInput{"ZeroLength", emptyFile, "empty file", false},
        // Never opened: that would wait for a writer.
        BadInput{"NamedPipe", namedPipe, "a named pipe, not a recording", false},
        BadInput{"NamedPipeByUri", namedPipeByUri, "a named pipe, not a recording", false},
        BadInput{"NotAVideo", textFile, "not a video", false},
        BadInput{"FramesTooLarge", framesTooLarge,
                 "frames of 30000x30000 pixels, larger than brelk takes", false},
        BadInput{"OnlyAudio", audioOnly, "no video in it, only audio", false},
        BadInput{"CutShortAvi", cutShortAvi, "cut short: the file ends before its header says",
                 true},
        BadInput{"CutShortMatroska", cutShortMatroska, "cut short: the video ends at ", true}),
    [](const ::testing::TestParamInfo<BadInput>& info) { return info.param.name; });

// Nothing is scanned, not even the good recording before it: a URI that
// would put a line of its own into a camera's request is a slip on the
// command line.
TEST_F(ScanTest, AControlCharacterInAUriIsRefusedBeforeScanning) {
    makeWhiteRecording(pathOf(kGood), 5);
    // The good recording is listed first, yet nothing is written for it.
    const ScanRun run = scan({"--csv", "-", kGood, "rtsp://127.0.0.1:1/a\r\nX-Injected: yes"});

    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, "");
    // The carriage return and line feed are shown escaped, so the error stays on one line.
    EXPECT_EQ(linesOf(run.err),
              std::vector<std::string>{"brelk-scan: rtsp://127.0.0.1:1/a\\r\\nX-Injected: yes: a "
                                       "control character (such as a line break) in the URI"});
}

// Refused where the size is declared: the scan never holds such a frame.
TEST_F(ScanTest, FramesTooLargeAreRefusedBeforeTheyTakeTheirMemory) {
    makeDeclaredSizeRecording(pathOf("huge.mkv"), 30000, 30000, 5);
    const ScanRun run = scan({"--csv", "-", "huge.mkv"});
    ASSERT_EQ(run.exitCode, 1) << run.err;

    // 400 * 1024 = 409600 kilobytes, compared with the child's peak resident memory.
    constexpr long kMostKilobytes = 400 * 1024;
    EXPECT_LT(run.largestResidentKilobytes, kMostKilobytes)
        << "one decoded frame alone takes 2.6 GB";
}

// Any frame size is scanned as brelk shows it, and saved at its own size.
struct FrameSize {
    const char* name;
    int width;
    int height;
};

void PrintTo(const FrameSize& c, std::ostream* os) {
    *os << c.name;
}

class OddFrameSize : public ScanTest, public ::testing::WithParamInterface<FrameSize> {};

TEST_P(OddFrameSize, ScansLikeAnyOther) {
    // Four white frames, JPEG-encoded, at the case's width and height.
    makeWhiteJpegRecording(pathOf("odd.avi"), GetParam().width, GetParam().height, 4);

    const ScanRun run = scan({"--from-black", "--csv", "-", "odd.avi"});

    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::vector<std::string> rows = linesOf(run.out);
    ASSERT_EQ(rows.size(), 2u) << run.out;
    EXPECT_EQ(rows[1].rfind("odd.avi,xx1.jpg,2,0.040,", 0), 0u) << rows[1];
    // The snapshot keeps the recording's own size rather than being scaled.
    EXPECT_TRUE(isJpegSnapshot(pathOf("xx1.jpg"), GetParam().width, GetParam().height));
}

INSTANTIATE_TEST_SUITE_P(Sizes, OddFrameSize,
                         ::testing::Values(FrameSize{"Odd321x241", 321, 241},
                                           FrameSize{"Large4096x2160", 4096, 2160},
                                           FrameSize{"Tiny16x16", 16, 16}),
                         [](const ::testing::TestParamInfo<FrameSize>& info) {
                             return info.param.name;
                         });

}  // namespace
