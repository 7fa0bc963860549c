// How a live reader learns that no frame follows: a recording that played
// to its end is over, a camera's stream that ended is away.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "source/described_source.h"
#include "source/live_source.h"
#include "tests/scan/test_recordings.h"

namespace {

using std::chrono::steady_clock;

// Each outage and each return, in order.
class HeardOutages : public frame_source::OutageListener {
  public:
    void sourceLost(const std::string&, const std::string& reason) override {
        events.push_back("lost: " + reason);
    }
    void sourceBack(const std::string&) override { events.push_back("back"); }

    std::vector<std::string> events;
};

// Frames taken, as a program's ticks take them, until the source is no
// longer running or `limit` has passed.
int takeWhileRunning(frame_source::LiveSource& source, std::chrono::seconds limit) {
    int frames = 0;
    const auto end = steady_clock::now() + limit;
    while (source.state() == frame_source::LiveState::kRunning && steady_clock::now() < end) {
        frames += source.takeNewFrame(std::chrono::milliseconds(40)) ? 1 : 0;
    }
    return frames;
}

TEST(LiveEndTest, RecordingPlaysAtItsPaceAndEndsWithoutAnOutage) {
    const std::string path = std::filesystem::temp_directory_path().string() + "/ten-" +
                             std::to_string(::getpid()) + ".avi";
    makeWhiteRecording(path, 10);
    HeardOutages heard;
    frame_source::LiveSource source(frame_source::SourceName::uri(path), &heard);
    // The recording plays from the moment it is opened, while the first
    // frame is awaited, so its pace is measured from there.
    const auto start = steady_clock::now();
    ASSERT_TRUE(source.open()) << source.failure();

    const int frames = takeWhileRunning(source, std::chrono::seconds(5));
    // Ten frames at 25 a second take 0.4 s to play.
    EXPECT_GE(steady_clock::now() - start, std::chrono::milliseconds(300));
    EXPECT_GE(frames, 5);
    EXPECT_EQ(source.state(), frame_source::LiveState::kEnded);
    EXPECT_EQ(source.failure(), "");
    EXPECT_TRUE(heard.events.empty());
    std::filesystem::remove(path);
}

// Each retry brings five frames and ends again: every outage is told once,
// and only after the source came back from the one before.
TEST(LiveEndTest, CameraWhoseStreamEndsIsAwayAndEachOutageToldOnce) {
    HeardOutages heard;
    frame_source::LiveSource source(
        frame_source::describedSource("videotestsrc num-buffers=5 ! video/x-raw,framerate=25/1"),
        &heard);
    ASSERT_TRUE(source.open()) << source.failure();
    takeWhileRunning(source, std::chrono::seconds(5));
    EXPECT_EQ(source.state(), frame_source::LiveState::kAway);
    const auto end = steady_clock::now() + std::chrono::seconds(5);
    while (steady_clock::now() < end) {
        source.takeNewFrame(std::chrono::milliseconds(40));
    }
    ASSERT_GE(heard.events.size(), 3u);
    for (std::size_t i = 0; i < heard.events.size(); ++i) {
        EXPECT_EQ(heard.events[i], i % 2 == 0 ? "lost: the stream ended" : "back") << i;
    }
}

}  // namespace
