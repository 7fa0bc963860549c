// The program run live on a camera at 640 x 480, and brelk-scan over a
// recording of what that camera gave it: the same snapshots, under the same
// numbers, from the same frames.

#include <QImage>
#include <QTemporaryDir>
#include <QUrl>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "capture/camera.h"
#include "program_run.h"
#include "tests/scan/scan_run.h"
#include "tests/scan/test_recordings.h"
#include "tests/support/text_files.h"
#include "ui/brelk_app.h"
#include "ui/brelk_dlg.h"
#include "ui/win2_dlg.h"

namespace {

constexpr int kCameraWidth = 640;
constexpr int kCameraHeight = 480;
constexpr int kTicks = 150;
constexpr int kThreshold = 50000;
constexpr int kFilter = 4;

// The frames as brelk's camera mode delivers them and brelk-scan reads them.
const std::string kCameraFormat = "format=bgrx width=640 height=480 framerate=25/1";
const std::string kCameraCaps = "video/x-raw,format=BGRx,width=640,height=480";

struct Snapshot {
    std::string name;
    long frame;
};

// Appends the frame the capture window holds, as the camera's recording
// holds it: 32-bit pixels, blue first, top row first.
void appendHeldFrame(HWND capture, const std::string& scratchFile, std::ofstream& frames) {
    ASSERT_EQ(saveFrame(capture, scratchFile.c_str()), SaveResult::Written);
    const QImage held =
        QImage(QString::fromStdString(scratchFile), "BMP").convertToFormat(QImage::Format_RGB32);
    std::filesystem::remove(scratchFile);
    ASSERT_EQ(held.width(), kCameraWidth);
    ASSERT_EQ(held.height(), kCameraHeight);
    for (int y = 0; y < kCameraHeight; ++y) {
        frames.write(reinterpret_cast<const char*>(held.constScanLine(y)), kCameraWidth * 4);
    }
}

// The snapshots in the table, in its order.
std::vector<Snapshot> snapshotsInTable(const std::string& csv) {
    std::vector<Snapshot> snapshots;
    const std::vector<std::string> lines = linesOf(csv);
    for (std::size_t row = 1; row < lines.size(); ++row) {
        std::istringstream fields(lines[row]);
        std::string recording, name, frame;
        std::getline(fields, recording, ',');
        std::getline(fields, name, ',');
        std::getline(fields, frame, ',');
        snapshots.push_back({std::filesystem::path(name).filename().string(), std::stol(frame)});
    }
    return snapshots;
}

// The first pixel, in rows from the top, where the two pictures differ; -1
// when they are the same.
long firstDifference(const QImage& live, const QImage& scanned) {
    const QImage a = live.convertToFormat(QImage::Format_RGB32);
    const QImage b = scanned.convertToFormat(QImage::Format_RGB32);
    if (a.size() != b.size()) {
        return 0;
    }
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y)) {
                return static_cast<long>(y) * a.width() + x;
            }
        }
    }
    return -1;
}

class ScanMatchesLive : public ProgramRun {
  protected:
    QTemporaryDir scratch_;
};

TEST_F(ScanMatchesLive, RecordingOfTheCameraGivesTheLiveSnapshotsFrameForFrame) {
    ASSERT_TRUE(scratch_.isValid());
    const std::string scratch = scratch_.path().toStdString();
    const std::string framesFile = scratch + "/camera.bgrx";
    const std::string recording = scratch + "/camera.avi";
    const std::string scanFolder = scratch + "/scanned";
    const std::string csvFile = scratch + "/found.csv";
    std::filesystem::create_directory(scanFolder);

    cameraSource_ =
        "videotestsrc pattern=ball motion=sweep background-color=0xff404040 ! "
        "video/x-raw,width=640,height=480,framerate=25/1";
    std::vector<Snapshot> live;
    run([&] {
        analysisWindow.m_threshold = kThreshold;
        analysisWindow.m_filter = kFilter;
        const HWND capture = static_cast<CbrelkDlg*>(theApp.m_pMainWnd)->m_hCapture;
        std::ofstream frames(framesFile, std::ios::binary);
        for (int tickNumber = 1; tickNumber <= kTicks; ++tickNumber) {
            tick();
            ASSERT_NO_FATAL_FAILURE(appendHeldFrame(capture, scratch + "/held.bmp", frames));
            const std::vector<std::string> written = snapshotFiles();
            if (written.size() > live.size()) {
                live.push_back({written.back(), tickNumber});
            }
        }
    });
    // The first two come from the black background of the start, the rest
    // from the ball crossing the band.
    ASSERT_GE(live.size(), 3u) << "too few snapshots to compare";

    makeRecording(
        "filesrc location='" + framesFile + "' ! rawvideoparse " + kCameraFormat + " ! avimux",
        recording);
    const std::string decoded = scratch + "/decoded.bgrx";
    makeRecording(
        "uridecodebin uri='" +
            QUrl::fromLocalFile(QString::fromStdString(recording)).toString().toStdString() +
            "' ! videoconvert ! videoscale ! " + kCameraCaps,
        decoded);
    ASSERT_TRUE(contentOf(decoded) == contentOf(framesFile))
        << "the recording does not decode to the frames it was made of";

    const ScanRun scan =
        runScan({"--threshold", std::to_string(kThreshold), "--filter", std::to_string(kFilter),
                 "--out", scanFolder, "--csv", csvFile, recording},
                {scratch});
    ASSERT_EQ(scan.exitCode, 0) << scan.err;
    const std::vector<Snapshot> scanned = snapshotsInTable(contentOf(csvFile));

    ASSERT_EQ(scanned.size(), live.size());
    for (std::size_t i = 0; i < live.size(); ++i) {
        EXPECT_EQ(scanned[i].name, live[i].name);
        EXPECT_EQ(scanned[i].frame, live[i].frame) << live[i].name;
        const std::optional<QImage> livePicture =
            readSnapshot(saveFolderPath() + "/" + live[i].name);
        const std::optional<QImage> scannedPicture = readSnapshot(scanFolder + "/" + live[i].name);
        ASSERT_TRUE(livePicture && scannedPicture) << live[i].name;
        EXPECT_EQ(firstDifference(*livePicture, *scannedPicture), -1) << live[i].name;
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(scanFolder),
                            std::filesystem::directory_iterator()),
              static_cast<long>(live.size()));
}

}  // namespace
