// The frames of a recording read in segments at once against the same
// recording read by one decoder from its start: the same frames, in the
// same order, with the same numbers, times and pixels.

#include "scan/segmented_frames.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/scan/test_recordings.h"

namespace {

using frame_source::FrameSequence;
using frame_source::PixelView;
using frame_source::SequenceStep;
using frame_source::SourceName;

constexpr int kFrames = 300;

struct SeenFrame {
    long number;
    std::optional<double> seconds;
    std::size_t shown;
    std::size_t full;

    bool operator==(const SeenFrame& other) const {
        return number == other.number && seconds == other.seconds && shown == other.shown &&
               full == other.full;
    }
};

void PrintTo(const SeenFrame& frame, std::ostream* os) {
    *os << "frame " << frame.number << " at "
        << (frame.seconds ? std::to_string(*frame.seconds) : "no time");
}

std::size_t pixelsHash(const PixelView& view) {
    std::size_t hash = 0;
    for (int row = 0; row < view.height; ++row) {
        const auto* bytes = reinterpret_cast<const char*>(view.topRow + row * view.rowBytes);
        const std::string_view pixels(bytes, static_cast<std::size_t>(view.width) * 4);
        hash = hash * 1000003 ^ std::hash<std::string_view>{}(pixels);
    }
    return hash;
}

struct Reading {
    std::vector<SeenFrame> frames;
    SequenceStep last;
    std::string failure;
};

template <typename Reader, typename NumberOf>
Reading readAll(Reader& reader, NumberOf numberOf) {
    Reading reading;
    while ((reading.last = reader.next()) == SequenceStep::kFrame) {
        const frame_source::Frame& frame = *reader.frame();
        reading.frames.push_back({numberOf(reader), frame.seconds(), pixelsHash(frame.shown()),
                                  pixelsHash(frame.full())});
    }
    reading.failure = reader.failure();
    return reading;
}

Reading inOneRun(const std::string& path) {
    FrameSequence reader(SourceName::uri(path));
    return readAll(reader, [](FrameSequence& one) { return one.frame()->number(); });
}

// Segments of 30 frames, four decoded at once: enough segments to start
// some of them only when others are done, each ending off a key frame. A
// frame holds its 320x240 picture in I420 and the 640x480 shown one.
Reading inSegments(const std::string& path, int* segmentsRead) {
    SegmentPlan plan;
    plan.decoders = 4;
    plan.decoderThreads = 1;
    plan.frameBudgetBytes = 4 * 40 * (320 * 240 * 3 / 2 + 640 * 480 * 4);
    SegmentedFrames reader(SourceName::uri(path), plan);
    Reading reading =
        readAll(reader, [](SegmentedFrames& segmented) { return segmented.frameNumber(); });
    *segmentsRead = reader.segmentsRead();
    return reading;
}

struct Encoding {
    const char* name;
    // From raw 320x240 frames at 25 a second to a file.
    const char* encoder;
    const char* file;
};

void PrintTo(const Encoding& encoding, std::ostream* os) {
    *os << encoding.name;
}

class RecordingFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        char folder[] = "/tmp/brelk-segments-XXXXXX";
        ASSERT_NE(::mkdtemp(folder), nullptr);
        folder_ = folder;
    }
    void TearDown() override { std::system(("rm -rf '" + folder_ + "'").c_str()); }

    std::string folder_;
};

class SegmentedFramesTest : public RecordingFolder,
                            public ::testing::WithParamInterface<Encoding> {};

TEST_P(SegmentedFramesTest, GivesTheFramesOfOneRun) {
    const std::string path = folder_ + "/" + GetParam().file;
    makeRecording("videotestsrc pattern=ball motion=sweep num-buffers=" + std::to_string(kFrames) +
                      " ! video/x-raw,width=320,height=240,framerate=25/1 ! " + GetParam().encoder,
                  path);

    const Reading whole = inOneRun(path);
    int segments = 0;
    const Reading parts = inSegments(path, &segments);

    ASSERT_EQ(whole.last, SequenceStep::kEnd) << whole.failure;
    ASSERT_EQ(whole.frames.size(), static_cast<std::size_t>(kFrames));
    EXPECT_EQ(parts.last, SequenceStep::kEnd) << parts.failure;
    EXPECT_GE(segments, 5);
    ASSERT_EQ(parts.frames.size(), whole.frames.size());
    for (std::size_t at = 0; at < whole.frames.size(); ++at) {
        ASSERT_EQ(parts.frames[at], whole.frames[at]) << "at " << at;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Encodings, SegmentedFramesTest,
    ::testing::Values(
        Encoding{"h264_with_b_frames",
                 "x264enc speed-preset=ultrafast bframes=3 b-adapt=false key-int-max=10 ! mp4mux",
                 "ball.mp4"},
        Encoding{"h264_with_b_frames_in_matroska",
                 "x264enc speed-preset=ultrafast bframes=2 key-int-max=15 ! matroskamux",
                 "ball.mkv"},
        Encoding{"mpeg4", "avenc_mpeg4 gop-size=12 ! avimux", "ball.avi"},
        Encoding{"mjpeg_in_avi", "jpegenc ! avimux", "ball-jpeg.avi"},
        Encoding{"mjpeg_in_matroska", "jpegenc ! matroskamux", "ball-jpeg.mkv"}),
    [](const ::testing::TestParamInfo<Encoding>& info) { return std::string(info.param.name); });

// A recording cut off halfway ends where its frames end, with the reason
// one run gives, whichever segment the cut falls into.
TEST_F(RecordingFolder, EndsACutShortRecordingAsOneRunDoes) {
    const std::string whole = folder_ + "/whole.mkv";
    const std::string half = folder_ + "/half.mkv";
    makeRecording("videotestsrc pattern=ball motion=sweep num-buffers=" + std::to_string(kFrames) +
                      " ! video/x-raw,width=320,height=240,framerate=25/1 ! "
                      "x264enc speed-preset=ultrafast bframes=2 key-int-max=10 ! matroskamux",
                  whole);
    writeFirstHalf(whole, half);

    const Reading one = inOneRun(half);
    int segments = 0;
    const Reading parts = inSegments(half, &segments);

    ASSERT_EQ(one.last, SequenceStep::kFailed);
    EXPECT_EQ(parts.last, one.last);
    EXPECT_EQ(parts.failure, one.failure);
    EXPECT_EQ(parts.frames, one.frames);
    EXPECT_GE(segments, 2);
}

}  // namespace
