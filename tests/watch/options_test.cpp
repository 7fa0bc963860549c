#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "watch/watch_options.h"

namespace {

WatchCommandLine parse(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "brelk-watch");
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    return parseWatchCommandLine(static_cast<int>(arguments.size()), argv.data());
}

TEST(WatchOptions, TakesEveryOption) {
    const WatchCommandLine line =
        parse({"--source", "rtsp://cam/live", "--threshold", "-70000", "--filter", "0", "--out",
               "snaps", "--csv", "-", "--on-snapshot", "notify"});
    ASSERT_EQ(line.reading.request, cli::Request::Run) << line.reading.problem;
    EXPECT_EQ(line.options.sourceUri, "rtsp://cam/live");
    EXPECT_EQ(line.options.threshold, -70000);
    EXPECT_EQ(line.options.filter, 0);
    EXPECT_EQ(line.options.outFolder, "snaps");
    EXPECT_EQ(line.options.csvFile, "-");
    EXPECT_EQ(line.options.onSnapshot, "notify");
}

TEST(WatchOptions, DefaultsAreTheAnalysisWindowsAndTheFirstCamera) {
    const WatchCommandLine line = parse({});
    ASSERT_EQ(line.reading.request, cli::Request::Run);
    EXPECT_EQ(line.options.threshold, 50000);
    EXPECT_EQ(line.options.filter, 4);
    EXPECT_TRUE(line.options.camera.empty());
    EXPECT_TRUE(line.options.sourceUri.empty());
}

TEST(WatchOptions, CameraIsANumberOrADevicePath) {
    EXPECT_EQ(cameraNumber("2"), 2);
    EXPECT_EQ(cameraNumber("/dev/video2"), std::nullopt);
    EXPECT_EQ(cameraNumber("99999999999"), std::nullopt);
    EXPECT_EQ(parse({"--camera", "/dev/video2"}).reading.request, cli::Request::Run);
}

struct Refusal {
    std::vector<std::string> arguments;
    const char* problem;
};

class RefusedWatchCommandLine : public ::testing::TestWithParam<Refusal> {};

TEST_P(RefusedWatchCommandLine, SaysWhatIsWrong) {
    const WatchCommandLine line = parse(GetParam().arguments);
    EXPECT_EQ(line.reading.request, cli::Request::Refused);
    EXPECT_EQ(line.reading.problem, GetParam().problem);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedWatchCommandLine,
    ::testing::Values(
        Refusal{{"--threshold", "5k"},
                "--threshold: '5k' is not a whole number from -2147483648 to 2147483647"},
        Refusal{{"--filter"}, "option '--filter' requires a value"},
        Refusal{{"--camera", "front"},
                "--camera: 'front' is neither a camera number (0, 1, ...) nor a device path"},
        Refusal{{"--camera", "0", "--source", "garden.mkv"},
                "--camera and --source name two sources; give one"},
        Refusal{{"--on-snapshot", ""}, "--on-snapshot: no program named"},
        Refusal{{"garden.mkv"}, "unexpected argument 'garden.mkv'"},
        Refusal{{"--no-snapshots"}, "unrecognized option '--no-snapshots'"}));

}  // namespace
