// The program run live on a camera, and brelk-scan over a recording of what
// that camera gave it: the same snapshots, under the same numbers, from the
// same frames, at the camera's own size.

#include <QImage>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "capture/capture_view.h"
#include "program_run.h"
#include "source/described_source.h"
#include "tests/scan/scan_run.h"
#include "tests/scan/test_recordings.h"
#include "tests/support/text_files.h"

namespace {

// Number of ticks the live run drives; one held frame is kept per tick, so the recording gets
// exactly this many frames, held001 to held150.
constexpr int kTicks = 150;
// The same threshold and filter go to the analysis window and to brelk-scan, so both sides judge
// the frames alike.
constexpr int kThreshold = 50000;
constexpr int kFilter = 4;

// One camera case; name becomes the test's suffix through the name generator at the end and is
// what PrintTo shows.
struct LiveCamera {
    const char* name;
    int width;
    int height;
    // The scene, as a GStreamer source of that size.
    std::string scene;
};

void PrintTo(const LiveCamera& camera, std::ostream* os) {
    *os << camera.name;
}

// For example, sizeCaps(640, 480) gives "video/x-raw,width=640,height=480,framerate=25/1", which
// fixes the size the program sees as its camera.
std::string sizeCaps(int width, int height) {
    return "video/x-raw,width=" + std::to_string(width) + ",height=" + std::to_string(height) +
           ",framerate=25/1";
}

// A ball sweeping across a grey scene, through the band.
LiveCamera sweepingBall(const char* name, int width, int height) {
    return {name, width, height,
            "videotestsrc pattern=ball motion=sweep background-color=0xff404040 ! " +
                sizeCaps(width, height)};
}

// A snapshot's file name with the tick it appeared on (live) or the frame column of the scan's
// table (scanned); the two lists are compared entry by entry.
struct Snapshot {
    std::string name;
    long frame;
};

// Keeps the frame the capture window holds, at the camera's size, as a
// picture of the camera's recording: PNG, which comes back exactly.
void keepHeldFrame(CaptureView* capture, const std::string& scratchFile, const std::string& picture,
                   const LiveCamera& camera) {
    // ASSERTs here end only this helper, so the caller wraps it in ASSERT_NO_FATAL_FAILURE to stop
    // the whole test on a failure.
    DueSnapshot due;
    due.fileName = scratchFile.c_str();
    ASSERT_TRUE(capture->saveFrame(due).written());
    const QImage held(QString::fromStdString(scratchFile), "BMP");
    // The scratch BMP is only a go-between, read back at once and removed, so each tick writes it
    // afresh.
    std::filesystem::remove(scratchFile);
    ASSERT_EQ(held.width(), camera.width);
    ASSERT_EQ(held.height(), camera.height);
    ASSERT_TRUE(held.save(QString::fromStdString(picture), "PNG"));
}

// The snapshots in the table, in its order.
std::vector<Snapshot> snapshotsInTable(const std::string& csv) {
    // Row 0 is the header and is skipped; each later row yields its first three comma-separated
    // fields. std::stol throws on an empty or non-numeric frame field.
    std::vector<Snapshot> snapshots;
    const std::vector<std::string> lines = linesOf(csv);
    for (std::size_t row = 1; row < lines.size(); ++row) {
        std::istringstream fields(lines[row]);
        std::string recording, name, frame;
        std::getline(fields, recording, ',');
        std::getline(fields, name, ',');
        std::getline(fields, frame, ',');
        // Only the file name is kept, so it can match the bare names snapshotFiles gives for the
        // live run.
        snapshots.push_back({std::filesystem::path(name).filename().string(), std::stol(frame)});
    }
    return snapshots;
}

// The first pixel, in rows from the top, where the two pictures differ; -1
// when they are the same.
long firstDifference(const QImage& live, const QImage& scanned) {
    // Both sides go to RGB32 first, so a PNG and a BMP of the same pixels compare equal whatever
    // their stored formats.
    const QImage a = live.convertToFormat(QImage::Format_RGB32);
    const QImage b = scanned.convertToFormat(QImage::Format_RGB32);
    if (a.size() != b.size()) {
        // Pictures of different sizes count as differing at pixel 0, which still fails the test's
        // check against -1.
        return 0;
    }
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y)) {
                // The position in row-major order: pixel (3, 2) of a 640-wide picture gives 2 *
                // 640 + 3 = 1283.
                return static_cast<long>(y) * a.width() + x;
            }
        }
    }
    return -1;
}

// scratch_ is apart from the program's working folder and holds the held pictures, the recording,
// the scan output and its table.
class ScanMatchesLive : public ProgramRun, public ::testing::WithParamInterface<LiveCamera> {
  protected:
    QTemporaryDir scratch_;
};

TEST_P(ScanMatchesLive, RecordingOfTheCameraGivesTheLiveSnapshotsFrameForFrame) {
    ASSERT_TRUE(scratch_.isValid());
    const LiveCamera camera = GetParam();
    const std::string scratch = scratch_.path().toStdString();
    const std::string recording = scratch + "/camera.avi";
    const std::string scanFolder = scratch + "/scanned";
    const std::string csvFile = scratch + "/found.csv";
    std::filesystem::create_directory(scanFolder);

    // Set before run(), so the program opens this scene as its camera.
    cameraSource_ = frame_source::describedSource(camera.scene);
    std::vector<Snapshot> live;
    run([&] {
        analysis()->m_threshold = kThreshold;
        analysis()->m_filter = kFilter;
        CaptureView* capture = mainWindow()->m_hCapture;
        // Held frame n is the frame of tick n, so a frame number from the scan can be compared
        // with the live tick number directly.
        for (int tickNumber = 1; tickNumber <= kTicks; ++tickNumber) {
            tick();
            char picture[32];
            std::snprintf(picture, sizeof picture, "/held%03d.png", tickNumber);
            ASSERT_NO_FATAL_FAILURE(
                keepHeldFrame(capture, scratch + "/held.bmp", scratch + picture, camera));
            const std::vector<std::string> written = snapshotFiles();
            // The file list is in number order, so a growth of one means back() is the snapshot
            // this tick wrote; e.g. xx1.jpg first seen after tick 2 gives {"xx1.jpg", 2}.
            if (written.size() > live.size()) {
                live.push_back({written.back(), tickNumber});
            }
        }
    });
    // At least three snapshots, so the comparison covers more than the first one, which the black
    // starting background sets off.
    ASSERT_GE(live.size(), 3u) << "too few snapshots to compare";

    // start-index=1 matches the first held picture, held001.png; the caps carry the camera's width
    // and height, so the recording keeps the camera's own size.
    makeRecording("multifilesrc location='" + scratch +
                      "/held%03d.png' start-index=1 caps=image/png,framerate=25/1,width=" +
                      std::to_string(camera.width) + ",height=" + std::to_string(camera.height) +
                      " ! avimux",
                  recording);

    RunSetup setup;
    setup.folder = scratch;
    // The scan writes BMP snapshots into scanFolder and lists them in csvFile, using the same
    // threshold and filter as the live run.
    const ScanRun scan = runScan(
        {"--threshold", std::to_string(kThreshold), "--filter", std::to_string(kFilter), "--format",
         "bmp", "--from-black", "--out", scanFolder, "--csv", csvFile, recording},
        setup);
    ASSERT_EQ(scan.exitCode, 0) << scan.err;
    const std::vector<Snapshot> scanned = snapshotsInTable(contentOf(csvFile));

    ASSERT_EQ(scanned.size(), live.size());
    for (std::size_t i = 0; i < live.size(); ++i) {
        EXPECT_EQ(scanned[i].name, live[i].name);
        EXPECT_EQ(scanned[i].frame, live[i].frame) << live[i].name;
        const std::optional<QImage> livePicture =
            readSnapshot(saveFolderPath() + "/" + live[i].name);
        // Both pictures are looked up under the live name, so a scan snapshot saved under another
        // name fails here as well.
        const std::optional<QImage> scannedPicture = readSnapshot(scanFolder + "/" + live[i].name);
        ASSERT_TRUE(livePicture && scannedPicture) << live[i].name;
        // The live snapshot must be at the camera's size, not at the size of the 600 x 480 capture
        // control.
        EXPECT_EQ(livePicture->size(), QSize(camera.width, camera.height)) << live[i].name;
        EXPECT_EQ(firstDifference(*livePicture, *scannedPicture), -1) << live[i].name;
    }
    // The scan folder must hold the compared snapshots and nothing more.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(scanFolder),
                            std::filesystem::directory_iterator()),
              static_cast<long>(live.size()));
}

// Three sizes of the sweeping ball, plus a 1920 x 1080 picture built from a 960-wide scene;
// videobox with a negative left adds a 960-column border on the left.
INSTANTIATE_TEST_SUITE_P(
    Cameras, ScanMatchesLive,
    ::testing::Values(sweepingBall("Webcam640x480", 640, 480),
                      sweepingBall("Hd1280x720", 1280, 720),
                      sweepingBall("FullHd1920x1080", 1920, 1080),
                      // The right half moves, the left is black and still:
                      // nothing of it reaches the top-left 600 x 480.
                      LiveCamera{"MotionOnlyRightOfTheMiddle", 1920, 1080,
                                 "videotestsrc pattern=ball motion=sweep "
                                 "background-color=0xff000000 ! " +
                                     sizeCaps(960, 1080) + " ! videobox left=-960"}),
    [](const ::testing::TestParamInfo<LiveCamera>& info) { return info.param.name; });

}  // namespace
