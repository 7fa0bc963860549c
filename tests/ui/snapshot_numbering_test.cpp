// Snapshots already in the folder, of an earlier run or of another program
// saving into it, are never written over.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "analysis/snapshot.h"
#include "program_run.h"
#include "snapshot_files.h"

namespace {

// placeEarlier writes a short text file under a snapshot's name; a saved snapshot would be a
// bitmap, so expectEarlierKept sees any overwrite as a changed content.
class NumberingRun : public ProgramRun {
  protected:
    void placeEarlier(const std::string& name) const {
        std::ofstream(saveFolderPath() + "/" + name) << "earlier " << name;
    }
    std::string contentOf(const std::string& name) const {
        std::ifstream in(saveFolderPath() + "/" + name);
        std::ostringstream content;
        content << in.rdbuf();
        return content.str();
    }
    void expectEarlierKept(std::initializer_list<const char*> names) const {
        for (const std::string name : names) {
            EXPECT_TRUE(contentOf(name) == "earlier " + name) << name << " was written over";
        }
    }
};

// With xx1, xx2 and xx7 present, numbering starts one past the highest number, 8, and does not
// fill the gaps 3 to 6; one save writes xx8 and moves the number to 9.
TEST_F(NumberingRun, GoesOnAfterTheSnapshotsOfAnEarlierRun) {
    for (const char* name : {"xx1.jpg", "xx2.jpg", "xx7.jpg"}) {
        placeEarlier(name);
    }
    run([&] {
        EXPECT_EQ(imageNumber, 8) << "the number shown from the first paint";
        requestSave();
        tick();
        EXPECT_EQ(imageNumber, 9);
        EXPECT_TRUE(isCompleteBitmap(saveFolderPath() + "/xx8.jpg"));
        expectEarlierKept({"xx1.jpg", "xx2.jpg", "xx7.jpg"});
    });
}

// The names are taken after start-up, while the number shown is still 1, so the save skips past
// them: it writes xx3, and the number becomes 4. The next save gives xx4, so the folder holds four
// files: two placed and two saved.
TEST_F(NumberingRun, ANameTakenMeanwhileSendsTheSnapshotPastTheTakenOnes) {
    run([&] {
        ASSERT_EQ(imageNumber, 1);
        // Another brelk in the same folder got there first.
        placeEarlier("xx1.jpg");
        placeEarlier("xx2.jpg");
        requestSave();
        tick();
        expectEarlierKept({"xx1.jpg", "xx2.jpg"});
        EXPECT_TRUE(isCompleteBitmap(saveFolderPath() + "/xx3.jpg"));
        EXPECT_EQ(imageNumber, 4);
        EXPECT_EQ(leftoverTemporaryFiles(saveFolderPath()), 0);

        requestSave();
        tick();
        EXPECT_TRUE(isCompleteBitmap(saveFolderPath() + "/xx4.jpg"));
        EXPECT_EQ(snapshotFiles().size(), 4u);
    });
}

}  // namespace
