// Whole runs: the background following the scene, automatic and manual
// snapshots, and what the analysis window draws.

#include <QColor>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>

#include "analysis/background.h"
#include "analysis/band.h"
#include "analysis/frame_store.h"
#include "analysis/snapshot.h"
#include "program_run.h"
#include "source/described_source.h"

namespace {

// The variation text and the picture number as drawn, below the picture.
constexpr int kStatusTop = 510;
constexpr int kStatusBottom = 526;
constexpr int kVariationLeft = 200;
constexpr int kVariationRight = 368;
constexpr int kImageNumberLeft = 380;
constexpr int kImageNumberRight = 484;

// Only the red byte is read: the scenes here are grey, so every channel holds the same value.
std::uint8_t backgroundAt(int row, int column) {
    return backgroundImage[pixelOffset(row, column) + kRed];
}

// Counts pixels whose colour, with alpha masked off, is pure red in the variation text's
// rectangle; more than zero means the text was drawn red.
int redPixelsInVariationText(const QImage& pixels) {
    int red = 0;
    for (int y = kStatusTop; y < kStatusBottom; ++y) {
        for (int x = kVariationLeft; x < kVariationRight; ++x) {
            red += (pixels.pixel(x, y) & 0xFFFFFFu) == 0xFF0000u;
        }
    }
    return red;
}

// The raw pixels of the number's area, not decoded; two paints are compared by their text alone.
std::vector<QRgb> imageNumberText(const QImage& pixels) {
    std::vector<QRgb> text;
    for (int y = kStatusTop; y < kStatusBottom; ++y) {
        for (int x = kImageNumberLeft; x < kImageNumberRight; ++x) {
            text.push_back(pixels.pixel(x, y));
        }
    }
    return text;
}

// Where the snapshot and the read-back of the same tick first differ, or -1.
int firstDifferenceFromReadBack(const QImage& snapshot) {
    // Only the frame-sized top-left part is compared, since a snapshot may be larger; the result
    // is the row-major index y * kFrameWidth + x against rawImage, the tick's read-back.
    for (int y = 0; y < kFrameHeight; ++y) {
        for (int x = 0; x < kFrameWidth; ++x) {
            const std::uint8_t* shown = rawImage + pixelOffset(y, x);
            const QRgb saved = snapshot.pixel(x, y);
            if (qRed(saved) != shown[kRed] || qGreen(saved) != shown[kGreen] ||
                qBlue(saved) != shown[kBlue]) {
                return y * kFrameWidth + x;
            }
        }
    }
    return -1;
}

class SnapshotRun : public ProgramRun {};

TEST_F(SnapshotRun, StillSceneBackgroundRisesAsTheFilterSaysAndSavesOnce) {
    constexpr std::uint32_t kScene = 128;
    cameraSource_ = stillScene(kScene);
    run([&] {
        std::uint32_t modelled = 0;
        for (int tickNumber = 1; tickNumber <= 60; ++tickNumber) {
            tick();
            // modelled is the background in 8.8 fixed point: each tick adds a quarter of the scene
            // and takes away a quarter of itself. Tick 1 gives 8192, so 32; tick 2 gives 8192 +
            // 8192 - 2048 = 14336, so 56. It settles at 32768, so 128.
            modelled = modelled + (256 * kScene) / 4 - modelled / 4;
            ASSERT_EQ(backgroundAt(300, 300), modelled >> 8) << "tick " << tickNumber;
            // A second point far from the first, near the top right, follows the same curve.
            ASSERT_EQ(backgroundAt(20, 590), modelled >> 8) << "tick " << tickNumber;
        }
        EXPECT_EQ(backgroundAt(300, 300), kScene);
        // One snapshot only: the first paint sees the whole scene against black, and the
        // background then catches up with the still scene.
        EXPECT_EQ(imageNumber, 2);
    });
    // The background starts black, so the first paints see the whole scene as change.
    EXPECT_EQ(snapshotFiles(), (std::vector<std::string>{"xx1.jpg"}));
}

TEST_F(SnapshotRun, MovingSceneSavesNumberedFramesSpacedByTheCooldown) {
    cameraSource_ = frame_source::describedSource(movingScene());
    run([&] {
        analysis()->m_threshold = 2000;
        std::vector<int> savingTicks;
        for (int tickNumber = 1; tickNumber <= 90; ++tickNumber) {
            // saveRequested is read before the tick, which takes the save; afterwards imageNumber
            // has moved on, so the file just written is number imageNumber - 1.
            const bool due = saveRequested == 1;
            tick();
            if (!due) {
                continue;
            }
            savingTicks.push_back(tickNumber);
            const std::string file = "xx" + std::to_string(imageNumber - 1) + ".jpg";
            const std::optional<QImage> snapshot = readSnapshot(file);
            ASSERT_TRUE(snapshot.has_value()) << file;
            ASSERT_GE(snapshot->width(), kFrameWidth);
            ASSERT_GE(snapshot->height(), kFrameHeight);
            EXPECT_EQ(firstDifferenceFromReadBack(*snapshot), -1) << file;
        }
        ASSERT_GE(savingTicks.size(), 3u);
        // Tick 1's paint asks for a snapshot, and tick 2 writes it.
        EXPECT_EQ(savingTicks.front(), 2);
        for (std::size_t i = 1; i < savingTicks.size(); ++i) {
            // Saves are at least 20 ticks apart, the cooldown.
            EXPECT_GE(savingTicks[i] - savingTicks[i - 1], 20) << "save " << i;
        }
        EXPECT_EQ(static_cast<int>(savingTicks.size()), imageNumber - 1);
    });
    const std::vector<std::string> files = snapshotFiles();
    ASSERT_FALSE(files.empty());
    for (std::size_t i = 0; i < files.size(); ++i) {
        EXPECT_EQ(files[i], "xx" + std::to_string(i + 1) + ".jpg");
    }
}

// Two clicks set the same request, so two ticks write one file. With the snapshot from start-up,
// that makes xx1 and xx2.
TEST_F(SnapshotRun, SaveButtonTwiceBetweenTicksGivesOneFile) {
    run([&] {
        ticks(40);
        const int before = imageNumber;
        analysis()->saveButton()->click();
        analysis()->saveButton()->click();
        tick();
        tick();
        EXPECT_EQ(imageNumber, before + 1);
    });
    EXPECT_EQ(snapshotFiles(), (std::vector<std::string>{"xx1.jpg", "xx2.jpg"}));
}

TEST_F(SnapshotRun, SaveButtonDuringTheCooldownSavesAtTheNextTick) {
    run([&] {
        tick();  // its paint requests the first snapshot
        tick();  // saves it
        // The cooldown from the first snapshot is still running, yet the click is saved at the
        // very next tick, as xx2.
        ASSERT_GT(saveCooldown, 0);
        analysis()->saveButton()->click();
        tick();
        EXPECT_EQ(imageNumber, 3);
    });
    EXPECT_EQ(snapshotFiles(), (std::vector<std::string>{"xx1.jpg", "xx2.jpg"}));
}

TEST_F(SnapshotRun, VariationIsRedExactlyWhileAboveTheThreshold) {
    run([&] {
        tick();
        ASSERT_GT(totalVariation, 0);
        const auto repaint = [&] {
            analysis()->requestPaint();
            return shownOnScreen(analysis());
        };
        // Red only while the variation is strictly above the threshold: one below is red, while
        // equal and one above are not.
        analysis()->m_threshold = totalVariation - 1;
        EXPECT_GT(redPixelsInVariationText(repaint()), 0);
        // The repaint measures the same pictures again.
        analysis()->m_threshold = totalVariation;
        EXPECT_EQ(redPixelsInVariationText(repaint()), 0);
        analysis()->m_threshold = totalVariation + 1;
        EXPECT_EQ(redPixelsInVariationText(repaint()), 0);
    });
}

TEST_F(SnapshotRun, PictureNumberShownCountsTheSnapshotsTaken) {
    run([&] {
        const auto shownNumber = [&] { return imageNumberText(shownOnScreen(analysis())); };
        const std::vector<QRgb> one = shownNumber();
        tick();
        // Tick 1 only requests the snapshot; the number shown changes at tick 2, when it is
        // written, and not again at tick 3.
        EXPECT_EQ(shownNumber(), one) << "requested, not yet taken";
        tick();
        ASSERT_EQ(imageNumber, 2);
        const std::vector<QRgb> two = shownNumber();
        EXPECT_NE(two, one);
        tick();
        EXPECT_EQ(shownNumber(), two);
    });
}

TEST_F(SnapshotRun, FilterValueTakesEffectAfterTheNextPaint) {
    run([&] {
        typeInto(analysis()->filterField(), "1");
        tick();
        EXPECT_EQ(filterDivisor, 4u) << "typed, not yet read";
        // The typed "1" is read only when the arrow is used; kUpper doubles it to 2, and
        // filterDivisor takes it at the following tick's paint.
        clickArrow(analysis()->filterSpin(), true);
        EXPECT_EQ(analysis()->m_filter, 2);
        EXPECT_EQ(filterDivisor, 4u) << "read, not yet painted";
        tick();
        EXPECT_EQ(filterDivisor, 2u);
    });
}

}  // namespace

namespace {

// Each paint counts the cooldown down: what paints, and how often, shows in it.
class AnalysisPaints : public ProgramRun {};

// Three requests before the paint give a single paint, so the cooldown drops by one, not by three.
TEST_F(AnalysisPaints, RequestsBeforeThePaintMakeOnePaint) {
    run([&] {
        tick();
        ASSERT_EQ(saveCooldown, kSaveCooldownPaints) << "the scene appearing asked for a snapshot";
        for (int request = 0; request < 3; ++request) {
            analysis()->requestPaint();
        }
        flushPaints();
        EXPECT_EQ(saveCooldown, kSaveCooldownPaints - 1);
    });
}

TEST_F(AnalysisPaints, AControlRepaintingItselfMeasuresNothing) {
    run([&] {
        tick();
        ASSERT_EQ(saveCooldown, kSaveCooldownPaints);
        // Repaints of the child controls and typing into the threshold field leave the cooldown
        // where it was, so they do not count as analysis paints.
        for (QWidget* control : analysis()->findChildren<QWidget*>()) {
            control->update();
        }
        typeInto(analysis()->thresholdField(), "12345");
        flushPaints();
        EXPECT_EQ(saveCooldown, kSaveCooldownPaints);
    });
}

TEST_F(AnalysisPaints, TheFirstPaintShowsTheBandOnABlackPicture) {
    run([&] {
        // Shown before any tick: the band is drawn in red on the still black picture.
        const QImage shown = shownOnScreen(analysis());
        EXPECT_EQ(shown.pixel(310, 99) & 0xFFFFFFu, 0xFF0000u) << "the band's top line";
        EXPECT_EQ(shown.pixel(24, 120) & 0xFFFFFFu, 0xFF0000u) << "a zone line";
        EXPECT_EQ(shown.pixel(300, 300) & 0xFFFFFFu, 0u) << "the black picture";
        EXPECT_EQ(shown.pixel(0, 120) & 0xFFFFFFu, 0u) << "column 0 is never marked";
    });
}

}  // namespace
