// Sources whose video no installed decoder takes: this program runs with
// GStreamer's H.264 decoders ranked out of decodebin's choice.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "rtsp_test_server.h"
#include "source/frame_sequence.h"
#include "source/live_source.h"
#include "tests/scan/test_recordings.h"

namespace {

// The reason names the codec as GStreamer does.
constexpr char kNoDecoder[] = "no decoder installed for its video: H.264";

// GStreamer reads the ranks when it starts, in the first test, whether the
// tests run one a process or all in one.
[[maybe_unused]] const int decodersRankedOut =
    ::setenv("GST_PLUGIN_FEATURE_RANK", "avdec_h264:NONE,openh264dec:NONE", 1);

TEST(MissingDecoderTest, RecordingIsRefusedWithTheReason) {
    if (!canServe(RtspCodec::kH264)) {
        // The sanitizer stage loads only the core, base and good plugins.
        GTEST_SKIP() << "no H.264 encoder loaded here";
    }
    const std::string path = std::filesystem::temp_directory_path().string() + "/h264-" +
                             std::to_string(::getpid()) + ".mp4";
    makeRecording(
        "videotestsrc num-buffers=10 ! video/x-raw,width=320,height=240,framerate=25/1 ! "
        "x264enc speed-preset=ultrafast ! mp4mux",
        path);
    frame_source::FrameSequence frames(frame_source::SourceName::uri(path));
    EXPECT_EQ(frames.next(), frame_source::SequenceStep::kFailed);
    EXPECT_EQ(frames.failure().rfind(kNoDecoder, 0), 0u) << frames.failure();
    std::filesystem::remove(path);
}

TEST(MissingDecoderTest, CameraIsRefusedWithTheReason) {
    if (!canServe(RtspCodec::kH264)) {
        GTEST_SKIP() << "no H.264 encoder loaded here";
    }
    RtspTestServer camera({RtspCodec::kH264, 640, 480});
    ASSERT_TRUE(camera.start(0xffffff));
    frame_source::LiveSource source(frame_source::SourceName::uri(camera.uri()));
    EXPECT_FALSE(source.open());
    EXPECT_EQ(source.failure().rfind(kNoDecoder, 0), 0u) << source.failure();
}

}  // namespace
