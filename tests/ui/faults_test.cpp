// Faults a long run meets: a working folder that stops taking files, and a
// camera that goes away and comes back.

#include <sys/resource.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "analysis/frame_store.h"
#include "analysis/snapshot.h"
#include "program_run.h"
#include "snapshot_files.h"
#include "source/described_source.h"
#include "tests/support/repeat_until.h"

namespace {

// Ways the working folder stops taking snapshots, and how it recovers.
struct FolderFault {
    const char* name;
    void (*fail)(const std::string& folder);
    void (*recover)(const std::string& folder);
    std::errc error;
};

void PrintTo(const FolderFault& fault, std::ostream* os) {
    *os << fault.name;
}

void removeFolder(const std::string& folder) {
    std::filesystem::remove_all(folder);
}
void createFolder(const std::string& folder) {
    std::filesystem::create_directory(folder);
}

// A file size limit fails writes the way a full disk does, also for root.
// Its signal is left as a process starts with it: the program must keep it
// from ending the run.
rlimit previousLimit;
void limitFileSize(const std::string&) {
    getrlimit(RLIMIT_FSIZE, &previousLimit);
    const rlimit small{64 * 1024, previousLimit.rlim_max};
    setrlimit(RLIMIT_FSIZE, &small);
}
void liftFileSizeLimit(const std::string&) {
    setrlimit(RLIMIT_FSIZE, &previousLimit);
}

// The lines of `text` that `program` gave, without what the toolkit says.
std::vector<std::string> linesSaidBy(const std::string& program, const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        if (line.rfind(program + ": ", 0) == 0) {
            lines.push_back(line);
        }
    }
    return lines;
}

class FolderFaults : public ProgramRun, public ::testing::WithParamInterface<FolderFault> {};

TEST_P(FolderFaults, SavesFailUseUpTheirNumbersAndWorkAgainAfterwards) {
    const FolderFault fault = GetParam();
    const std::string folder = saveFolderPath();
    std::signal(SIGXFSZ, SIG_DFL);
    run([&] {
        ticks(2);
        ASSERT_EQ(imageNumber, 2);
        ASSERT_TRUE(isCompleteBitmap(folder + "/xx1.jpg"));

        fault.fail(folder);
        ::testing::internal::CaptureStderr();
        requestSave();
        ticks(3);
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(imageNumber, 3) << "a failed save still uses up its number";
        EXPECT_EQ(linesSaidBy("brelk", said),
                  std::vector<std::string>{"brelk: " + folder + "/xx2.jpg: " +
                                           std::make_error_code(fault.error).message()});
        EXPECT_FALSE(std::filesystem::exists(folder + "/xx2.jpg"));
        fault.recover(folder);
        if (std::filesystem::exists(folder)) {
            EXPECT_EQ(leftoverTemporaryFiles(folder), 0);
        }

        requestSave();
        ticks(3);
        EXPECT_EQ(imageNumber, 4);
        EXPECT_TRUE(isCompleteBitmap(folder + "/xx3.jpg"));
        EXPECT_EQ(leftoverTemporaryFiles(folder), 0);
    });
}

INSTANTIATE_TEST_SUITE_P(Faults, FolderFaults,
                         ::testing::Values(FolderFault{"FolderRemoved", removeFolder, createFolder,
                                                       std::errc::no_such_file_or_directory},
                                           FolderFault{"DiskFull", limitFileSize, liftFileSizeLimit,
                                                       std::errc::file_too_large}),
                         [](const ::testing::TestParamInfo<FolderFault>& info) {
                             return info.param.name;
                         });

class NumberFault : public ProgramRun {};

// The next names would be negative: snapshots stop, and that is said once.
TEST_F(NumberFault, AtTheLargestNumberSnapshotsStopWithOneLine) {
    const std::string folder = saveFolderPath();
    std::ofstream(folder + "/xx2147483646.jpg") << "earlier";
    run([&] {
        ::testing::internal::CaptureStderr();
        for (int request = 0; request < 3; ++request) {
            requestSave();
            ticks(2);
        }
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_TRUE(isCompleteBitmap(folder + "/xx2147483647.jpg"));
        EXPECT_EQ(imageNumber, kLargestSnapshotNumber);
        EXPECT_EQ(linesSaidBy("brelk", said),
                  std::vector<std::string>{std::string("brelk: ") + kNoNumberLeft});
        EXPECT_EQ(snapshotFiles().size(), 2u);
    });
}

class CameraFault : public ProgramRun {};

TEST_F(CameraFault, PictureFreezesAndComesBackWhenTheCameraDeliversAgain) {
    // Runs out after a second, like a camera pulled out; every restart of the
    // source delivers again, like the camera plugged back in.
    cameraSource_ = frame_source::describedSource(
        "videotestsrc num-buffers=25 pattern=ball motion=sweep ! "
        "video/x-raw,width=600,height=480,framerate=25/1");
    run([&] {
        std::vector<std::uint8_t> previous(rawImage, rawImage + kFrameBytes);
        const auto frameChanged = [&] {
            const bool changed = std::memcmp(previous.data(), rawImage, kFrameBytes) != 0;
            previous.assign(rawImage, rawImage + kFrameBytes);
            return changed;
        };
        const auto tickUntil = [&](auto condition, std::chrono::seconds limit) {
            return repeatUntil(
                [&] {
                    tick();
                    return condition();
                },
                limit);
        };
        int unchangedTicks = 0;
        ASSERT_TRUE(tickUntil(
            [&] {
                unchangedTicks = frameChanged() ? 0 : unchangedTicks + 1;
                return unchangedTicks == 10;
            },
            std::chrono::seconds(5)))
            << "the picture never froze";
        EXPECT_TRUE(tickUntil(frameChanged, std::chrono::seconds(6)))
            << "the camera was not taken up again";
        EXPECT_TRUE(mainWindow()->isVisible());
    });
}

}  // namespace
