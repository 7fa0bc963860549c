// A source is always let go of within a bound, also while a camera sends
// frames faster than their timestamps, which keeps the sink waiting on the
// clock and the camera's threads waiting on the sink.

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "scripted_rtsp_camera.h"
#include "source/frame_sequence.h"
#include "source/live_source.h"

namespace {

using std::chrono::steady_clock;

constexpr int kStops = 30;
// The teardown's own bound is about 2 s; the rest is a loaded machine's.
constexpr std::chrono::milliseconds kLongestStop{3500};

RtspCameraBehaviour hurriedCamera() {
    RtspCameraBehaviour behaviour;
    behaviour.framesSentPerSecond = 250;
    behaviour.framesPerTimestampSecond = 25;
    behaviour.answersWhileSending = false;
    return behaviour;
}

template <typename Reading>
std::chrono::milliseconds timeToLetGo(Reading reading) {
    auto source = reading();
    const auto start = steady_clock::now();
    source.reset();
    return std::chrono::duration_cast<std::chrono::milliseconds>(steady_clock::now() - start);
}

TEST(SourceStop, LiveCameraSendingFasterThanItsTimestampsIsLetGoOfInTime) {
    ScriptedRtspCamera camera(hurriedCamera());
    const auto name = frame_source::SourceName::uri(camera.uri());
    for (int stop = 0; stop < kStops; ++stop) {
        const auto took = timeToLetGo([&name, stop] {
            auto source = std::make_unique<frame_source::LiveSource>(name);
            EXPECT_TRUE(source->open()) << source->failure();
            // Frames left untaken for a while, as between two ticks, and then
            // taken, so that every stop finds the sink in another moment.
            for (int tick = 0; tick < 1 + stop % 5; ++tick) {
                source->takeNewFrame(std::chrono::milliseconds(100 * (stop % 3)));
            }
            return source;
        });
        EXPECT_LT(took, kLongestStop) << "stop " << stop;
    }
}

TEST(SourceStop, ScannedCameraSendingFasterThanItsTimestampsIsLetGoOfInTime) {
    ScriptedRtspCamera camera(hurriedCamera());
    const auto name = frame_source::SourceName::uri(camera.uri());
    for (int stop = 0; stop < kStops; ++stop) {
        const auto took = timeToLetGo([&name, stop] {
            auto frames = std::make_unique<frame_source::FrameSequence>(name);
            for (int frame = 0; frame < 1 + stop % 4; ++frame) {
                EXPECT_EQ(frames->next(), frame_source::SequenceStep::kFrame) << frames->failure();
            }
            return frames;
        });
        EXPECT_LT(took, kLongestStop) << "stop " << stop;
    }
}

}  // namespace
