// A long run with a moving scene, driven as fast as the machine allows.

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "analysis/snapshot.h"
#include "program_run.h"
#include "snapshot_files.h"
#include "source/described_source.h"

namespace {

constexpr int kTicks = 20000;
constexpr int kWarmUpTicks = 1000;
// Room for allocator noise, far below what one leaked frame a tick would add.
constexpr long kAllowedGrowthKiB = 16 * 1024;

long residentKiB() {
    long pages = 0;
    long resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

bool underSanitizer() {
#if defined(__SANITIZE_ADDRESS__)
    return true;
#else
    return false;
#endif
}

class Soak : public ProgramRun {};

TEST_F(Soak, TwentyThousandTicksLoseNoSnapshotAndHoldTheirMemory) {
    // Fast frames, so that every grab finds a new one without waiting.
    cameraSource_ = frame_source::describedSource(movingScene(1000));
    long residentAfterWarmUp = 0;
    int saves = 0;
    run([&] {
        analysis()->m_threshold = 2000;
        for (int tickNumber = 1; tickNumber <= kTicks; ++tickNumber) {
            const bool due = saveRequested == 1;
            const int number = imageNumber;
            tick();
            if (due) {
                // Each file is checked and removed, so the disk holds at most one.
                const std::string file = "xx" + std::to_string(number) + ".jpg";
                ASSERT_EQ(imageNumber, number + 1);
                ASSERT_TRUE(isCompleteBitmap(file)) << file << " at tick " << tickNumber;
                std::filesystem::remove(file);
                ++saves;
            }
            ASSERT_EQ(leftoverTemporaryFiles("."), 0) << "tick " << tickNumber;
            if (tickNumber == kWarmUpTicks) {
                residentAfterWarmUp = residentKiB();
            }
        }
    });
    EXPECT_EQ(saves, imageNumber - 1) << "every number shown was written";
    EXPECT_GT(saves, kTicks / 200) << "the moving scene kept saving";
    EXPECT_TRUE(snapshotFiles().empty());
    if (!underSanitizer()) {
        // The sanitizer's quarantine holds freed memory on purpose.
        EXPECT_LT(residentKiB() - residentAfterWarmUp, kAllowedGrowthKiB);
    }
}

}  // namespace
