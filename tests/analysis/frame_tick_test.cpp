/*
 * Drives tickFrame with synthetic 640 x 480 four-byte frames and a handler that records each
 * snapshot with the frame and tick number under way. The tests cover when snapshots are saved and
 * how the cooldown spaces them, what a reset clears and what it keeps, starting the background
 * from the first frame, and how the frame's top-left 600 x 480 is copied bottom-up with black
 * around a smaller frame. The fixture resets the shared numbering and folder globals and the
 * analysis state before each test.
 */
#include "analysis/frame_tick.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "analysis/band.h"
#include "analysis/frame_store.h"
#include "analysis/snapshot.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
// Every measured pixel of the band differs by 255 - 63 after the first of
// many white frames, with the filter at 4.
constexpr int kFirstWhiteVariation = kZoneCount * 39 * 23 * (255 - 63);

// Frame with four bytes per pixel and rows of width * 4 bytes, every byte including the fourth set
// to grey.
class Picture {
  public:
    Picture(int width, int height, std::uint8_t grey)
        : width_(width),
          height_(height),
          bytes_(static_cast<std::size_t>(width) * height * 4, grey) {}

    std::uint8_t* pixel(int row, int column) { return bytes_.data() + (row * width_ + column) * 4; }
    // The pointer handed on as the frame's top row is the start of the bytes, so tests can compare
    // it with what a snapshot kept.
    VideoFrame frame() const { return {bytes_.data(), width_, height_, width_ * 4}; }

  private:
    int width_;
    int height_;
    std::vector<std::uint8_t> bytes_;
};

struct KeptSnapshot {
    std::string name;
    const std::uint8_t* frame;
    int frameNumber;
    std::optional<TriggerValues> trigger;
};

class KeptSnapshots : public SnapshotHandler {
  public:
    // Stores the frame and tick number of the tick under way, which shows which frame a snapshot
    // was saved with.
    void snapshotDue(const DueSnapshot& due) override {
        kept.push_back({due.fileName, frame, frameNumber, due.trigger});
    }

    // The frame of the tick under way.
    const std::uint8_t* frame = nullptr;
    int frameNumber = 0;
    std::vector<KeptSnapshot> kept;
};

class FrameTickTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // An empty folder gives bare names such as xx1.jpg, and numbering starts at 1 with the
        // last number unused.
        chooseSaveFolder("");
        imageNumber = 1;
        lastNumberUsed = false;
        resetAnalysis(settings, StartingBackground::Black);
    }

    void scan(const Picture& picture) {
        // Counted before the tick, so the first scan is frame 1.
        ++snapshots.frameNumber;
        snapshots.frame = picture.frame().topRow;
        tickFrame(picture.frame(), settings, snapshots);
    }

    AnalysisSettings settings{50000, 4};
    KeptSnapshots snapshots;
    const Picture black{kWidth, kHeight, 0};
    const Picture white{kWidth, kHeight, 255};
};

// The white frame 2 asks for a snapshot, but it is saved with frame 3, taking number 1.
TEST_F(FrameTickTest, SnapshotGoesWithTheFrameAfterTheOneThatAskedForIt) {
    scan(black);
    scan(white);
    EXPECT_TRUE(snapshots.kept.empty());
    const Picture next{kWidth, kHeight, 255};
    scan(next);

    ASSERT_EQ(snapshots.kept.size(), 1u);
    EXPECT_EQ(snapshots.kept[0].name, "xx1.jpg");
    EXPECT_EQ(snapshots.kept[0].frame, next.frame().topRow);
    EXPECT_EQ(snapshots.kept[0].frameNumber, 3);
    EXPECT_EQ(imageNumber, 2);

    // The values of the measurement that asked go with the snapshot, while
    // the band has measured the frame it is saved with by now.
    ASSERT_TRUE(snapshots.kept[0].trigger);
    EXPECT_EQ(snapshots.kept[0].trigger->total, kFirstWhiteVariation);
    for (int zone = 0; zone < kZoneCount; ++zone) {
        EXPECT_EQ(snapshots.kept[0].trigger->zones[zone], kFirstWhiteVariation / kZoneCount)
            << "zone " << zone;
    }
    // By now totalVariation holds the measurement of frame 3, no longer the one saved with the
    // snapshot.
    EXPECT_NE(totalVariation, kFirstWhiteVariation);
}

// Every frame differs from the background. The request of frame 1 is saved with frame 2, and the
// cooldown of 20 holds off the next request to frame 21, saved with 22, and so on.
TEST_F(FrameTickTest, CooldownCountsFrames) {
    for (int frame = 1; frame <= 50; ++frame) {
        scan(frame % 2 == 1 ? white : black);
    }
    std::vector<int> savedWith;
    for (const KeptSnapshot& snapshot : snapshots.kept) {
        savedWith.push_back(snapshot.frameNumber);
    }
    EXPECT_EQ(savedWith, (std::vector<int>{2, 22, 42}));
}

TEST_F(FrameTickTest, EachRecordingStartsBlackWithoutRequestOrCooldownAndNumbersGoOn) {
    scan(white);
    scan(white);
    scan(white);
    // The request of frame 1 set the cooldown to 20, and frames 2 and 3 count it down to 18. Frame
    // 2 took the request.
    ASSERT_EQ(saveCooldown, 18);
    EXPECT_EQ(saveRequested, 0);
    scan(white);
    // The snapshot was asked for by the recording before; it is not taken.
    requestSave();

    // Clears the pending request and the cooldown and makes the background black, but keeps
    // imageNumber. So frame 5 measures the first white variation again, and its snapshot, saved
    // with frame 6, is xx2.jpg.
    resetAnalysis(settings, StartingBackground::Black);
    scan(white);
    EXPECT_EQ(totalVariation, kFirstWhiteVariation);
    scan(white);

    ASSERT_EQ(snapshots.kept.size(), 2u);
    EXPECT_EQ(snapshots.kept[1].name, "xx2.jpg");
    EXPECT_EQ(snapshots.kept[1].frameNumber, 6);
}

// A scene of many greys, so that each pixel must start at its own.
Picture shadedScene() {
    Picture scene{kWidth, kHeight, 0};
    for (int row = 0; row < kHeight; ++row) {
        for (int column = 0; column < kWidth; ++column) {
            std::uint8_t* pixel = scene.pixel(row, column);
            pixel[kBlue] = static_cast<std::uint8_t>(row * 7 + column);
            pixel[kGreen] = static_cast<std::uint8_t>(column * 3);
            pixel[kRed] = static_cast<std::uint8_t>(255 - row);
        }
    }
    return scene;
}

TEST_F(FrameTickTest, BackgroundTakenFromTheFirstFrameAsksNothingWhileTheSceneStaysStill) {
    const Picture scene = shadedScene();
    // Divisors that rest exactly, that may rest below the scene from black,
    // and a negative filter, which freezes the background.
    for (const int filter : {1, 3, 4, 5, 64, -1}) {
        // A threshold of 0 means any variation at all would ask for a snapshot.
        settings = {0, filter};
        resetAnalysis(settings, StartingBackground::FirstFrame);
        for (int frame = 0; frame < 30; ++frame) {
            scan(scene);
            ASSERT_EQ(totalVariation, 0) << "filter " << filter << ", frame " << frame;
        }
        int pixelsOff = 0;
        // With the background taken from the first frame, each accumulator must hold exactly that
        // frame's grey shifted left by 8, whatever the filter.
        for (int p = 0; p < kFramePixels; ++p) {
            pixelsOff += accumulators[p * kAccumulatorWords] !=
                         static_cast<std::uint32_t>(greyImage[p * kBytesPerPixel]) << 8;
        }
        EXPECT_EQ(pixelsOff, 0) << "filter " << filter;
    }
    EXPECT_TRUE(snapshots.kept.empty());

    // The next recording starts at its own first frame, and a change after
    // it is seen at once.
    resetAnalysis(settings, StartingBackground::FirstFrame);
    scan(white);
    EXPECT_EQ(totalVariation, 0);
    scan(black);
    EXPECT_EQ(totalVariation, kZoneCount * 39 * 23 * 255);
}

TEST_F(FrameTickTest, TopLeftOfTheFrameIsReadBackBottomUp) {
    Picture frame{kWidth, kHeight, 0};
    // Row 0 of the frame is copied to the last memory row, and the frame's bottom-right pixel
    // within 600 columns is copied to column 599 of the first.
    frame.pixel(0, 0)[kRed] = 11;
    frame.pixel(kHeight - 1, kFrameWidth - 1)[kGreen] = 22;
    // Column 600 is beyond the 600 columns copied, so its blue must not appear in any row of
    // column 599.
    frame.pixel(0, kFrameWidth)[kBlue] = 33;
    scan(frame);

    EXPECT_EQ(rawImage[(kFrameHeight - 1) * kRowBytes + kRed], 11);
    EXPECT_EQ(rawImage[(kFrameWidth - 1) * kBytesPerPixel + kGreen], 22);
    for (int row = 0; row < kFrameHeight; ++row) {
        EXPECT_EQ(rawImage[pixelOffset(row, kFrameWidth - 1) + kBlue], 0) << "row " << row;
    }
}

TEST_F(FrameTickTest, SmallerFrameHasBlackAroundIt) {
    scan(white);
    // A 16 x 16 frame after a white one: only rows and columns 0 to 15 take its grey, and the rest
    // turns black instead of keeping the white.
    scan(Picture{16, 16, 200});

    EXPECT_EQ(rawImage[pixelOffset(15, 15) + kRed], 200);
    EXPECT_EQ(rawImage[pixelOffset(15, 16) + kRed], 0);
    EXPECT_EQ(rawImage[pixelOffset(16, 15) + kRed], 0);
    EXPECT_EQ(rawImage[pixelOffset(kFrameHeight - 1, kFrameWidth - 1) + kRed], 0);
}

// A filter of 0 behaves like a divisor of 1: a + 256 * x - a = 256 * x, so the background equals
// the frame at once and nothing varies.
TEST_F(FrameTickTest, FilterOfZeroFollowsEachFrameLikeOne) {
    settings.filter = 0;
    resetAnalysis(settings, StartingBackground::Black);
    scan(white);
    EXPECT_EQ(totalVariation, 0);
    EXPECT_EQ(backgroundImage[pixelOffset(300, 300) + kRed], 255);
}

}  // namespace
