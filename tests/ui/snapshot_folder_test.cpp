// Snapshots go into the folder the program was started in, whatever that
// folder is called later.

#include <QTemporaryDir>
#include <filesystem>
#include <string>

#include "analysis/snapshot.h"
#include "program_run.h"
#include "snapshot_files.h"

namespace {

class SnapshotFolder : public ProgramRun {};

TEST_F(SnapshotFolder, StaysWithTheFolderWhenItIsRenamedAndALinkTakesItsName) {
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    const std::string folder = saveFolderPath();
    const std::string renamed = folder + "-renamed";
    run([&] {
        requestSave();
        tick();
        ASSERT_TRUE(isCompleteBitmap(folder + "/xx1.jpg"));

        std::filesystem::rename(folder, renamed);
        std::filesystem::create_directory_symlink(elsewhere.path().toStdString(), folder);
        requestSave();
        tick();
        EXPECT_TRUE(isCompleteBitmap(renamed + "/xx2.jpg"));
        EXPECT_TRUE(std::filesystem::is_empty(elsewhere.path().toStdString()));
        EXPECT_EQ(leftoverTemporaryFiles(renamed), 0);
    });
    // The temporary folder is removed by its first name.
    std::filesystem::remove(folder);
    std::filesystem::rename(renamed, folder);
}

}  // namespace
