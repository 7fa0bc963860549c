// Writing a picture into a folder held open.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/bmp/bmp_file.h"
#include "tests/support/text_files.h"

namespace {

constexpr int kWidth = 3;
constexpr int kHeight = 2;
// 54 header bytes and two rows of 9 bytes, each padded to 12.
constexpr std::uintmax_t kFileBytes = 54 + 2 * 12;
// Every byte is 0x80, and each pixel takes four bytes, so this is 3 × 2 × 4 = 24 bytes. A row is
// kWidth * 4 = 12 bytes, the stride that writeAt passes.
const std::vector<std::uint8_t> kPicture(kWidth* kHeight * 4, 0x80);

// mkdtemp fills in the XXXXXX of pattern in place, so the returned path is the folder it made. On
// failure it returns an empty path, which stops SetUp.
std::filesystem::path freshFolder() {
    char pattern[] = "/tmp/bmp-folder-XXXXXX";
    return mkdtemp(pattern) == nullptr ? std::filesystem::path() : pattern;
}

std::vector<std::string> entriesOf(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

class BmpFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        base = freshFolder();
        ASSERT_FALSE(base.empty());
        folder = base / "cams";
        std::filesystem::create_directory(folder);
        // An O_PATH handle names the folder itself, not its path, so it keeps pointing at the
        // folder after a rename. Every write in these tests goes only through this handle.
        handle = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(handle, 0);
    }
    void TearDown() override {
        ::close(handle);
        std::filesystem::remove_all(base);
    }
    std::error_code writeAt(const char* name) const {
        return platform::writeNewBmpFileAt(handle, name, kPicture.data(), kWidth, kHeight,
                                           kWidth * 4);
    }

    std::filesystem::path base;
    std::filesystem::path folder;
    int handle = -1;
};

TEST_F(BmpFolderTest, PictureLandsInTheFolderHeldAfterItIsRenamedAndItsNameLinked) {
    const std::filesystem::path renamed = base / "cams-renamed";
    const std::filesystem::path other = base / "other";
    std::filesystem::create_directory(other);
    // The folder moves away and its old name becomes a link to another folder, so a write that
    // went by path would land in other instead.
    std::filesystem::rename(folder, renamed);
    std::filesystem::create_directory_symlink(other, folder);

    // An empty error_code converts to false, so this asserts that the write succeeded.
    ASSERT_FALSE(writeAt("xx1.jpg"));
    EXPECT_EQ(entriesOf(renamed), std::vector<std::string>{"xx1.jpg"});
    EXPECT_EQ(std::filesystem::file_size(renamed / "xx1.jpg"), kFileBytes);
    EXPECT_TRUE(entriesOf(other).empty());
}

TEST_F(BmpFolderTest, TakenNameInTheFolderHeldStaysAsItWas) {
    // A file already holds the name, with text that is not a picture, so any overwrite would show
    // in its content.
    std::ofstream(folder / "xx1.jpg") << "an earlier snapshot";
    EXPECT_EQ(writeAt("xx1.jpg"), std::errc::file_exists);
    EXPECT_EQ(entriesOf(folder), std::vector<std::string>{"xx1.jpg"});
    EXPECT_EQ(contentOf(folder / "xx1.jpg"), "an earlier snapshot");
}

}  // namespace
