#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "watch/watch_options.h"

namespace {

WatchCommandLine parse(std::vector<std::string> arguments, const char* credentials = nullptr) {
    arguments.insert(arguments.begin(), "brelk-watch");
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    return parseWatchCommandLine(static_cast<int>(arguments.size()), argv.data(), credentials);
}

TEST(WatchOptions, TakesEveryOption) {
    const WatchCommandLine line = parse({"--source",
                                         "rtsp://cam/live",
                                         "--threshold",
                                         "-70000",
                                         "--filter",
                                         "0",
                                         "--out",
                                         "snaps",
                                         "--csv",
                                         "-",
                                         "--on-snapshot",
                                         "notify",
                                         "--stall-seconds",
                                         "30",
                                         "--from-black",
                                         "--event-gap",
                                         "0",
                                         "--on-event-start",
                                         "mail-start",
                                         "--on-event-end",
                                         "mail-end",
                                         "--hook-limit",
                                         "1"});
    ASSERT_EQ(line.reading.request, cli::Request::Run) << line.reading.problem;
    EXPECT_EQ(line.options.sourceUri, "rtsp://cam/live");
    EXPECT_EQ(line.options.threshold, -70000);
    EXPECT_EQ(line.options.filter, 0);
    EXPECT_EQ(line.options.outFolder, "snaps");
    EXPECT_EQ(line.options.csvFile, "-");
    EXPECT_EQ(line.options.onSnapshot, "notify");
    EXPECT_EQ(line.options.stallSeconds, 30);
    EXPECT_TRUE(line.options.fromBlack);
    EXPECT_EQ(line.options.eventGap, 0);
    EXPECT_EQ(line.options.onEventStart, "mail-start");
    EXPECT_EQ(line.options.onEventEnd, "mail-end");
    EXPECT_EQ(line.options.hookLimit, 1);
}

TEST(WatchOptions, TakesTheSnapshotsFormatAndLimits) {
    const WatchCommandLine line =
        parse({"--quality", "70", "--keep", "1000", "--keep-bytes", "2G", "--min-free", "512M"});
    ASSERT_EQ(line.reading.request, cli::Request::Run) << line.reading.problem;
    EXPECT_EQ(line.options.snapshotFormat.picture, PictureFormat::Jpeg);
    EXPECT_EQ(line.options.snapshotFormat.quality, 70);
    EXPECT_EQ(line.options.retention.keepCount, 1000);
    EXPECT_EQ(line.options.retention.keepBytes, 2ull << 30);
    EXPECT_FALSE(line.options.retention.minFree.inPercent);
    EXPECT_EQ(line.options.retention.minFree.amount, 512ull << 20);

    const WatchCommandLine share = parse({"--min-free", "12%"});
    EXPECT_TRUE(share.options.retention.minFree.inPercent);
    EXPECT_EQ(share.options.retention.minFree.amount, 12u);
    EXPECT_EQ(parse({"--min-free", "0"}).options.retention.minFree.amount, 0u);
}

TEST(WatchOptions, DefaultsAreTheAnalysisWindowsAndTheFirstCamera) {
    const WatchCommandLine line = parse({});
    ASSERT_EQ(line.reading.request, cli::Request::Run);
    EXPECT_EQ(line.options.threshold, 50000);
    EXPECT_EQ(line.options.filter, 4);
    EXPECT_EQ(line.options.stallSeconds, 10);
    EXPECT_TRUE(line.options.camera.empty());
    EXPECT_TRUE(line.options.sourceUri.empty());
    EXPECT_EQ(line.options.snapshotFormat.picture, PictureFormat::Jpeg);
    EXPECT_EQ(line.options.snapshotFormat.quality, kDefaultJpegQuality);
    EXPECT_EQ(line.options.retention.keepCount, 0);
    EXPECT_EQ(line.options.retention.keepBytes, 0u);
    EXPECT_TRUE(line.options.retention.minFree.inPercent);
    EXPECT_EQ(line.options.retention.minFree.amount, 5u);
    EXPECT_FALSE(line.options.fromBlack);
    EXPECT_EQ(line.options.eventGap, 10);
    EXPECT_EQ(line.options.hookLimit, 4);
}

// What systemd's LoadCredential= hands over: a folder with the file
// "source", which holds the unit's SetCredential= comment when no file is
// there to load.
class CredentialSource : public ::testing::Test {
  protected:
    void SetUp() override { std::filesystem::create_directories(folder_); }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    void hold(const std::string& content, const std::string& name = "source") const {
        std::ofstream(folder_ + "/" + name) << content;
    }
    const char* folder() const { return folder_.c_str(); }

  private:
    std::string folder_ = (std::filesystem::temp_directory_path() /
                           ("watch-credentials-" + std::to_string(::getpid())))
                              .string();
};

TEST_F(CredentialSource, NamesTheSourceWhenTheCommandLineNamesNone) {
    hold("rtsp://admin:secret@cam/live\n");
    EXPECT_EQ(parse({}, folder()).options.sourceUri, "rtsp://admin:secret@cam/live");
    EXPECT_EQ(parse({"--source", "garden.mkv"}, folder()).options.sourceUri, "garden.mkv");

    const WatchCommandLine both = parse({"--camera", "/dev/video2"}, folder());
    EXPECT_EQ(both.reading.request, cli::Request::Refused);
    EXPECT_EQ(both.reading.problem,
              "--camera and the credential 'source' name two sources; give one");
}

TEST_F(CredentialSource, EmptyOrAbsentLeavesTheCameraToTheCommandLine) {
    const WatchCommandLine absent = parse({}, folder());
    ASSERT_EQ(absent.reading.request, cli::Request::Run);
    EXPECT_TRUE(absent.options.sourceUri.empty());

    hold("# none: the settings name the camera");
    const WatchCommandLine empty = parse({"--camera", "/dev/video2"}, folder());
    ASSERT_EQ(empty.reading.request, cli::Request::Run) << empty.reading.problem;
    EXPECT_EQ(empty.options.camera, "/dev/video2");
    EXPECT_TRUE(empty.options.sourceUri.empty());
}

TEST_F(CredentialSource, OfTwoSourcesIsRefusedWithoutEitherShown) {
    hold("rtsp://admin:secret@cam/live\nrtsp://admin:secret@cam/other\n");
    const WatchCommandLine line = parse({}, folder());
    EXPECT_EQ(line.reading.request, cli::Request::Refused);
    EXPECT_EQ(line.reading.problem, "credential 'source': names more than one source");
}

TEST(WatchOptions, TakesTheBrokerTheNameAndTheTopic) {
    const WatchCommandLine line = parse({"--mqtt", "mqtts://hub@broker.lan", "--name", "garden",
                                         "--mqtt-topic", "home/cams/garden", "--no-discovery"});
    ASSERT_EQ(line.reading.request, cli::Request::Run) << line.reading.problem;
    ASSERT_TRUE(line.options.mqtt);
    EXPECT_TRUE(line.options.mqtt->tls);
    EXPECT_EQ(line.options.mqtt->host, "broker.lan");
    EXPECT_EQ(line.options.mqtt->port, 8883);
    EXPECT_EQ(line.options.mqtt->user, "hub");
    EXPECT_EQ(line.options.name, "garden");
    EXPECT_EQ(mqttPrefix(line.options), "home/cams/garden");
    EXPECT_FALSE(line.options.discovery);

    char host[256] = {};
    ASSERT_EQ(::gethostname(host, sizeof host - 1), 0);
    const WatchCommandLine defaults = parse({"--mqtt", "mqtt://[::1]:1884"});
    ASSERT_EQ(defaults.reading.request, cli::Request::Run) << defaults.reading.problem;
    EXPECT_EQ(defaults.options.mqtt->forMessages(), "mqtt://[::1]:1884");
    EXPECT_EQ(mqttPrefix(defaults.options), std::string("brelk/") + host);
    EXPECT_TRUE(defaults.options.discovery);
    EXPECT_FALSE(parse({}).options.mqtt);
}

TEST_F(CredentialSource, TheBrokersLoginComesFromAFileOrTheCredential) {
    hold("mqtt://hub:s3cret%40home@broker.lan:1884\n", "mqtt");
    const WatchCommandLine credential = parse({}, folder());
    ASSERT_EQ(credential.reading.request, cli::Request::Run) << credential.reading.problem;
    EXPECT_EQ(credential.options.mqtt->user, "hub");
    EXPECT_EQ(credential.options.mqtt->password, "s3cret@home");
    EXPECT_EQ(credential.options.mqtt->port, 1884);

    const WatchCommandLine file = parse({"--mqtt-file", std::string(folder()) + "/mqtt"});
    ASSERT_EQ(file.reading.request, cli::Request::Run) << file.reading.problem;
    EXPECT_EQ(file.options.mqtt->password, "s3cret@home");

    EXPECT_EQ(parse({"--mqtt", "mqtt://other"}, folder()).options.mqtt->host, "other");

    hold("# none: no broker\n", "mqtt");
    const WatchCommandLine none = parse({}, folder());
    ASSERT_EQ(none.reading.request, cli::Request::Run) << none.reading.problem;
    EXPECT_FALSE(none.options.mqtt);

    hold("http://hub:s3cret@broker.lan\n", "mqtt");
    const WatchCommandLine wrong = parse({}, folder());
    EXPECT_EQ(wrong.reading.request, cli::Request::Refused);
    EXPECT_EQ(wrong.reading.problem,
              "credential 'mqtt': the broker's address begins with mqtt:// or mqtts://");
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
        Refusal{{"--stall-seconds", "0"}, "--stall-seconds: at least 1 second"},
        Refusal{{"--on-event-end", ""}, "--on-event-end: no program named"},
        Refusal{{"--event-gap", "-1"}, "--event-gap: '-1' is below 0"},
        Refusal{{"--hook-limit", "0"}, "--hook-limit: '0' is below 1"},
        Refusal{{"--hook-limit", "four"},
                "--hook-limit: 'four' is not a whole number from -2147483648 to 2147483647"},
        Refusal{{"garden.mkv"}, "unexpected argument 'garden.mkv'"},
        Refusal{{"--no-snapshots"}, "unrecognized option '--no-snapshots'"},
        Refusal{{"--format", "bmp", "--quality", "50"},
                "--quality: BMP pictures have no quality; give --format jpeg"},
        Refusal{{"--keep", "0"}, "--keep: '0' is not a number of snapshots from 1 to 2147483647"},
        Refusal{{"--keep-bytes", "0"}, "--keep-bytes: '0' is not a size such as 500M or 2G"},
        Refusal{{"--keep-bytes", "2GB"}, "--keep-bytes: '2GB' is not a size such as 500M or 2G"},
        Refusal{{"--min-free", "101%"},
                "--min-free: '101%' is neither a size such as 500M nor a share such as 5%"},
        Refusal{{"--min-free", "5M%"},
                "--min-free: '5M%' is neither a size such as 500M nor a share such as 5%"},
        Refusal{{"--min-free", "%"},
                "--min-free: '%' is neither a size such as 500M nor a share such as 5%"},
        Refusal{{"--mqtt", "mqtt://hub:s3cret@broker"},
                "--mqtt: a password given here can be read by every local user; name the "
                "broker with --mqtt-file FILE instead"},
        Refusal{{"--mqtt", "broker.lan"},
                "--mqtt: not a broker's address such as mqtt://HOST[:PORT]"},
        Refusal{{"--mqtt", "tcp://broker.lan"},
                "--mqtt: the broker's address begins with mqtt:// or mqtts://"},
        Refusal{{"--mqtt", "mqtt://broker/cams"},
                "--mqtt: the broker's address holds more than a login, a host and a port"},
        Refusal{{"--mqtt", "mqtt://:1883"}, "--mqtt: the broker's address names no host"},
        Refusal{{"--mqtt-file", "/nonexistent/broker"},
                "--mqtt-file: /nonexistent/broker: No such file or directory"},
        Refusal{{"--mqtt-topic", "cams"}, "--mqtt-topic without --mqtt or --mqtt-file"},
        Refusal{{"--mqtt", "mqtt://broker", "--mqtt-topic", "cams/#"},
                "--mqtt-topic: 'cams/#' holds + or #, or is no UTF-8 text"},
        Refusal{{"--mqtt", "mqtt://broker", "--name", "hall+way"},
                "--name: 'brelk/hall+way' holds + or #, or is no UTF-8 text"}));

}  // namespace
