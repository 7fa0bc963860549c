// Sources whose video no installed decoder takes: this program runs with
// GStreamer's H.264 decoders ranked out of decodebin's choice.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "rtsp_test_server.h"
#include "source/frame_sequence.h"
#include "source/live_source.h"
#include "tests/scan/test_recordings.h"

namespace {

constexpr char kNoDecoder[] = "no decoder installed for its video";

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
    EXPECT_EQ(frames.failure(), kNoDecoder);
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
    EXPECT_EQ(source.failure(), kNoDecoder);
}

}  // namespace
