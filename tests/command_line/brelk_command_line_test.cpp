// brelk's options, run on the real program without a display: whatever the
// command line answers or refuses is done before a window could open, and a
// camera that passes the checks gets as far as the display.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/platform/camera/stand_in_camera.h"
#include "tests/support/jpeg_pictures.h"
#include "tests/support/text_files.h"

namespace {

namespace fs = std::filesystem;

constexpr char kUsageHint[] = "Try 'brelk --help' for more information.";

enum class Cameras { kNone, kStandIn };

struct ProgramResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// GStreamer sees no plugin of the machine, so the device monitor finds no
// camera, or only the stand-in camera.
class BrelkCommandLine : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() /
                  ("brelk-command-line-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_ / "no-plugins");
    }
    void TearDown() override { fs::remove_all(folder_); }

    ProgramResult brelk(const std::vector<std::string>& arguments, Cameras cameras) const {
        return run(
            BRELK_PROGRAM,
            "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM"
            // The plugins are those named here, whatever the suite loads.
            " -u GST_PLUGIN_LOADING_WHITELIST"
            // Scanned inside the program itself, which in a sanitizer build
            // is the only process that can load the sanitized plugin.
            " GST_REGISTRY_1_0=registry.bin GST_REGISTRY_FORK=no"
            " GST_PLUGIN_SYSTEM_PATH_1_0=no-plugins GST_PLUGIN_PATH_1_0=" +
                std::string(cameras == Cameras::kStandIn ? STAND_IN_CAMERA_FOLDER : "no-plugins") +
                " timeout 30",
            arguments);
    }

    // On Qt's offscreen display for `seconds`, with the machine's plugins.
    ProgramResult brelkOnScreen(const std::vector<std::string>& arguments, int seconds) const {
        return run(BRELK_PROGRAM,
                   "env QT_QPA_PLATFORM=offscreen timeout " + std::to_string(seconds), arguments);
    }

    ProgramResult demo(const std::vector<std::string>& arguments) const {
        return run(BRELK_DEMO_PROGRAM,
                   "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 30", arguments);
    }

    void makeBarsRecording() const {
        const std::string make =
            "cd '" + folder_.string() +
            "' && gst-launch-1.0 -q videotestsrc pattern=smpte num-buffers=50 ! "
            "video/x-raw,format=BGRx,width=640,height=480,framerate=25/1 ! avimux ! "
            "filesink location=scene.avi";
        ASSERT_EQ(std::system(make.c_str()), 0);
    }

    fs::path folder_;

  private:
    ProgramResult run(const std::string& program, const std::string& prefix,
                      const std::vector<std::string>& arguments) const {
        std::string command = "cd '" + folder_.string() + "' && " + prefix + " '" + program + "'";
        for (const std::string& argument : arguments) {
            command += " '" + argument + "'";
        }
        command += " >out.txt 2>err.txt";
        const int status = std::system(command.c_str());
        ProgramResult result;
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.out = contentOf(folder_ / "out.txt");
        result.err = contentOf(folder_ / "err.txt");
        return result;
    }
};

TEST_F(BrelkCommandLine, HelpGoesToStandardOutput) {
    const ProgramResult run = brelk({"--help"}, Cameras::kNone);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out.rfind("Usage: brelk [OPTION]...\n", 0), 0u) << run.out;
    for (const char* option :
         {"--list-cameras", "--camera N", "--camera DEVICE", "--source URI", "--version"}) {
        EXPECT_NE(run.out.find(option), std::string::npos) << option;
    }
    EXPECT_EQ(run.err, "");
}

TEST_F(BrelkCommandLine, VersionIsOneLineWithTheProjectsVersion) {
    const ProgramResult run = brelk({"--version"}, Cameras::kNone);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "brelk " BRELK_VERSION "\n");
    EXPECT_EQ(run.err, "");
}

// brelk-demo answers what brelk answers and refuses anything else before its
// window; without a display, its start stops there.
TEST_F(BrelkCommandLine, DemoTakesHelpAndVersion) {
    const ProgramResult help = demo({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.out.rfind("Usage: brelk-demo [OPTION]\n", 0), 0u) << help.out;
    EXPECT_NE(help.out.find("--version"), std::string::npos);

    const ProgramResult version = demo({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, "brelk-demo " BRELK_VERSION "\n");

    const ProgramResult refused = demo({"--camera", "0"});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_EQ(linesOf(refused.err),
              (std::vector<std::string>{"brelk-demo: unexpected argument '--camera'",
                                        "Try 'brelk-demo --help' for more information."}));
    // Quoted as every program quotes what it was given: without the
    // password, control characters escaped.
    const ProgramResult quoted = demo({"rtsp://admin:secret@cam/live\n\x1b[2J"});
    EXPECT_EQ(quoted.exitCode, 2);
    EXPECT_EQ(
        linesOf(quoted.err),
        (std::vector<std::string>{"brelk-demo: unexpected argument 'rtsp://cam/live\\n\\033[2J'",
                                  "Try 'brelk-demo --help' for more information."}));

    const ProgramResult started = demo({});
    EXPECT_EQ(started.exitCode, 1);
    EXPECT_EQ(started.err, "brelk-demo: cannot open the display\n");
}

TEST_F(BrelkCommandLine, ListsTheCamerasOneALine) {
    const ProgramResult run = brelk({"--list-cameras"}, Cameras::kStandIn);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, std::string("0: ") + kStandInCameraName + " (" + kStandInCameraPath +
                           "): 320x240 640x480 1280x720 1920x1080\n");
    EXPECT_EQ(run.err, "");
}

TEST_F(BrelkCommandLine, ListsNothingWithoutACameraAndSaysSo) {
    const ProgramResult run = brelk({"--list-cameras"}, Cameras::kNone);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "brelk: no camera found\n");
}

struct ChoiceCase {
    const char* name;
    std::vector<std::string> arguments;
    Cameras cameras;
};

void PrintTo(const ChoiceCase& c, std::ostream* os) {
    *os << c.name;
}

class AcceptedCamera : public BrelkCommandLine, public ::testing::WithParamInterface<ChoiceCase> {};

// Without a display the program stops at its first window, so getting there
// shows that the command line let the camera through.
TEST_P(AcceptedCamera, GetsAsFarAsTheDisplay) {
    const ProgramResult run = brelk(GetParam().arguments, GetParam().cameras);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "brelk: cannot open the display\n");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AcceptedCamera,
    ::testing::Values(
        ChoiceCase{"FirstCameraWithoutAnOption", {}, Cameras::kNone},
        ChoiceCase{"ByIndex", {"--camera", "0"}, Cameras::kStandIn},
        ChoiceCase{"ByDeviceNode", {"--camera", kStandInCameraPath}, Cameras::kStandIn},
        ChoiceCase{"LastCameraOptionCounts", {"--camera", "7", "--camera=0"}, Cameras::kStandIn}),
    [](const ::testing::TestParamInfo<ChoiceCase>& info) { return info.param.name; });

TEST_F(BrelkCommandLine, FolderIsMadeBeforeAnyWindow) {
    const ProgramResult run = brelk({"--folder", "snaps of today/garden"}, Cameras::kNone);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "brelk: cannot open the display\n");
    EXPECT_TRUE(fs::is_directory(folder_ / "snaps of today" / "garden"));
}

// A relative recording is looked for where brelk was started, the snapshots
// land in the folder named.
TEST_F(BrelkCommandLine, SnapshotsLandInTheFolderNamed) {
    makeBarsRecording();
    const ProgramResult run = brelkOnScreen({"--source", "scene.avi", "--folder", "my snaps"}, 6);
    EXPECT_EQ(run.exitCode, 124) << run.err;
    std::ifstream snapshot(folder_ / "my snaps" / "xx1.jpg", std::ios::binary);
    char magic[2] = {};
    snapshot.read(magic, 2);
    EXPECT_EQ(std::string(magic, 2), "BM") << "no snapshot in the folder named";
    EXPECT_FALSE(fs::exists(folder_ / "xx1.jpg"));
}

// The bars of a still scene, the same in both, read from the bitmap's
// bottom-up rows of three bytes a pixel and from the JPEG; below them the
// scene has a patch of noise that changes with every frame.
TEST_F(BrelkCommandLine, FormatJpegSavesTheFrameAsJpeg) {
    makeBarsRecording();
    const ProgramResult bitmap = brelkOnScreen({"--source", "scene.avi", "--folder", "bmp"}, 6);
    const ProgramResult jpeg = brelkOnScreen(
        {"--source", "scene.avi", "--folder", "jpeg", "--format", "jpeg", "--quality", "95"}, 6);
    EXPECT_EQ(jpeg.exitCode, 124) << jpeg.err;
    const std::string bmp = contentOf(folder_ / "bmp" / "xx1.jpg");
    ASSERT_EQ(bmp.size(), 54u + 640 * 480 * 3) << bitmap.err;
    const std::optional<DecodedPicture> decoded =
        decodedJpeg(contentOf(folder_ / "jpeg" / "xx1.jpg"));
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded->width, 640);
    ASSERT_EQ(decoded->height, 480);
    constexpr int kBarRows = 320;
    long difference = 0;
    for (int row = 0; row < kBarRows; ++row) {
        for (int column = 0; column < 640; ++column) {
            for (int channel = 0; channel < 3; ++channel) {
                const int inBitmap = static_cast<std::uint8_t>(
                    bmp[54 + (479 - row) * 640 * 3 + column * 3 + channel]);
                difference += std::abs(inBitmap - decoded->at(column, row)[channel]);
            }
        }
    }
    EXPECT_LT(static_cast<double>(difference) / (640 * kBarRows * 3), 2.0);
}

struct RefusedCase {
    const char* name;
    std::vector<std::string> arguments;
    Cameras cameras;
    // What the first line of standard error says after "brelk: ".
    std::string problem;
};

void PrintTo(const RefusedCase& c, std::ostream* os) {
    *os << c.name;
}

class RefusedCommandLine : public BrelkCommandLine,
                           public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedCommandLine, NamesTheProblemAndExitsWithTwoBeforeAnyWindow) {
    const ProgramResult run = brelk(GetParam().arguments, GetParam().cameras);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(linesOf(run.err),
              (std::vector<std::string>{"brelk: " + GetParam().problem, kUsageHint}));
}

const std::string kNotACamera = "' is neither a camera number (0, 1, ...) nor a device path";

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedCommandLine,
    ::testing::Values(
        RefusedCase{"NoCameraAtAll",
                    {"--camera", "0"},
                    Cameras::kNone,
                    "--camera 0: no such camera (0 cameras found)"},
        RefusedCase{"IndexPastTheList",
                    {"--camera", "5"},
                    Cameras::kStandIn,
                    "--camera 5: no such camera (1 camera found)"},
        RefusedCase{"IndexPastAnyNumber",
                    {"--camera", "99999999999999999999"},
                    Cameras::kStandIn,
                    "--camera 99999999999999999999: no such camera (1 camera found)"},
        RefusedCase{
            "NegativeIndex", {"--camera", "-1"}, Cameras::kStandIn, "--camera: '-1" + kNotACamera},
        RefusedCase{
            "Word", {"--camera", "front"}, Cameras::kStandIn, "--camera: 'front" + kNotACamera},
        RefusedCase{"EmptyValue", {"--camera="}, Cameras::kStandIn, "--camera: '" + kNotACamera},
        RefusedCase{"NotAVideoDevice",
                    {"--camera", "/dev/null"},
                    Cameras::kStandIn,
                    "--camera /dev/null: not a video device"},
        RefusedCase{"NoSuchDevice",
                    {"--camera", "/dev/video-that-is-not-there"},
                    Cameras::kStandIn,
                    "--camera /dev/video-that-is-not-there: no such device"},
        RefusedCase{"CameraAndSource",
                    {"--camera", "0", "--source", "rtsp://127.0.0.1:1/live"},
                    Cameras::kStandIn,
                    "--camera and --source both name what to watch; give one of them"},
        // The password stays out of the message.
        RefusedCase{"UnknownScheme",
                    {"--source", "ftp://admin:secret@127.0.0.1/live"},
                    Cameras::kNone,
                    "--source ftp://127.0.0.1/live: unknown scheme (rtsp://, rtsps://, http://, "
                    "https://, file:// or a file path)"},
        // Escaped in the message; never sent to the camera.
        RefusedCase{"LineBreakInTheUri",
                    {"--source", "rtsp://admin:secret@127.0.0.1:1/a\r\nX-Injected: yes"},
                    Cameras::kNone,
                    "--source rtsp://127.0.0.1:1/a\\r\\nX-Injected: yes: a control character "
                    "(such as a line break) in the URI"},
        RefusedCase{"NoSuchRecording",
                    {"--source", "/no-such-folder/garden.mkv"},
                    Cameras::kNone,
                    "--source /no-such-folder/garden.mkv: no such file"},
        RefusedCase{
            "ValueMissing", {"--camera"}, Cameras::kNone, "option '--camera' requires a value"},
        RefusedCase{"ValueOnAFlag",
                    {"--list-cameras=yes"},
                    Cameras::kNone,
                    "unrecognized option '--list-cameras=yes'"},
        RefusedCase{
            "EmptyFolder", {"--folder="}, Cameras::kNone, "--folder: the folder name is empty"},
        // The output's file stands in the way of the folder.
        RefusedCase{"FolderUnderAFile",
                    {"--folder", "out.txt/snaps"},
                    Cameras::kNone,
                    "--folder out.txt/snaps: Not a directory"},
        RefusedCase{"UnknownOption", {"--bogus"}, Cameras::kNone, "unrecognized option '--bogus'"},
        RefusedCase{"QualityOfABitmap",
                    {"--quality", "80"},
                    Cameras::kNone,
                    "--quality: BMP pictures have no quality; give --format jpeg"},
        RefusedCase{"Argument", {"garden"}, Cameras::kNone, "unexpected argument 'garden'"},
        // Qt's own options would change captions, style and layout.
        RefusedCase{"QtReverse", {"-reverse"}, Cameras::kNone, "invalid option -- 'r'"},
        RefusedCase{"QtStyle", {"-style", "fusion"}, Cameras::kNone, "invalid option -- 's'"},
        RefusedCase{
            "QtWindowTitle", {"-qwindowtitle", "other"}, Cameras::kNone, "invalid option -- 'q'"}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return info.param.name; });

// Opening a named pipe would wait for a writer before any window opened.
TEST_F(BrelkCommandLine, ANamedPipeIsRefusedWithoutWaiting) {
    ASSERT_EQ(::mkfifo((folder_ / "garden.mkv").c_str(), 0600), 0);
    const ProgramResult run = brelk({"--source", "garden.mkv"}, Cameras::kNone);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(linesOf(run.err),
              (std::vector<std::string>{"brelk: --source garden.mkv: a named pipe, not a recording",
                                        kUsageHint}));
}

}  // namespace
