// The program and brelk-watch on the same recording: the same snapshots,
// under the same numbers, of the same frames.

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "camera_uri_run.h"
#include "tests/scan/test_recordings.h"
#include "tests/watch/watch_run.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kFramesPerSecond = 5;
// The program's tick, which its timer keeps to.
constexpr auto kTick = std::chrono::milliseconds(40);

// A grey scene, with a white block inside the watched band or without, for
// `seconds` at five frames a second.
void writeScene(std::ofstream& frames, bool block, int seconds) {
    std::vector<char> frame(static_cast<std::size_t>(kWidth) * kHeight * 4, 0x40);
    if (block) {
        for (int y = 105; y < 130; ++y) {
            for (int x = 200; x < 300; ++x) {
                std::fill_n(frame.begin() + (static_cast<std::ptrdiff_t>(y) * kWidth + x) * 4, 4,
                            static_cast<char>(0xff));
            }
        }
    }
    for (int i = 0; i < seconds * kFramesPerSecond; ++i) {
        frames.write(frame.data(), static_cast<std::streamsize>(frame.size()));
    }
}

TEST_F(CameraUriRun, WatchSavesTheSnapshotsThatTheProgramSaves) {
    const std::string scratch = saveFolderPath() + "/scratch";
    std::filesystem::create_directories(scratch + "/watched");
    const std::string recording = scratch + "/scene.avi";
    {
        std::ofstream frames(scratch + "/scene.bgrx", std::ios::binary);
        // Both programs play a recording at its pace from its opening, and
        // the start from black asks for a snapshot at the first tick, whose
        // cooldown of 20 ticks (0.8 s) must be over before the block comes:
        // the first scene leaves the program's start-up three seconds for
        // that, a loaded machine's too. Two seconds of each scene after it
        // let the background settle in both programs whatever their ticks
        // meet.
        writeScene(frames, false, 4);
        writeScene(frames, true, 2);
        writeScene(frames, false, 2);
    }
    makeRecording("filesrc location='" + scratch +
                      "/scene.bgrx' ! rawvideoparse format=bgrx width=640 height=480 "
                      "framerate=5/1 ! avimux",
                  recording);

    runOn(recording, [&] {
        // Past the recording's end, where its last frame stays, at the
        // program's own pace: a tick every 40 ms however long one takes, as
        // its timer and brelk-watch keep them, so that a cooldown lasts as
        // long in both.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (auto next = std::chrono::steady_clock::now(); next < end;
             next = std::max(next + kTick, std::chrono::steady_clock::now())) {
            std::this_thread::sleep_until(next);
            tick();
        }
    });
    const std::vector<std::string> live = snapshotFiles();
    // The start from a black background, the block coming and going.
    ASSERT_EQ(live, (std::vector<std::string>{"xx1.jpg", "xx2.jpg", "xx3.jpg"}));

    WatchRun watch(scratch,
                   {"--source", recording, "--format", "bmp", "--from-black", "--out", "watched"});
    ASSERT_EQ(watch.exitStatus(std::chrono::seconds(30)), 0) << watch.err();
    ASSERT_EQ(snapshotsIn(scratch + "/watched"), live);
    for (const std::string& name : live) {
        const std::optional<QImage> livePicture = readSnapshot(inFolder(name.c_str()));
        const std::optional<QImage> watchedPicture = readSnapshot(scratch + "/watched/" + name);
        ASSERT_TRUE(livePicture && watchedPicture) << name;
        EXPECT_TRUE(*livePicture == *watchedPicture) << name;
    }
}

}  // namespace
