// Writing a picture into a folder held open, and what a file-size limit does
// to a write.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/bmp/bmp_file.h"

namespace {

constexpr int kWidth = 3;
constexpr int kHeight = 2;
// 54 header bytes and two rows of 9 bytes, each padded to 12.
constexpr std::uintmax_t kFileBytes = 54 + 2 * 12;
const std::vector<std::uint8_t> kPicture(kWidth* kHeight * 4, 0x80);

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

std::string contentOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class BmpFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        base = freshFolder();
        ASSERT_FALSE(base.empty());
        folder = base / "cams";
        std::filesystem::create_directory(folder);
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
    std::filesystem::rename(folder, renamed);
    std::filesystem::create_directory_symlink(other, folder);

    ASSERT_FALSE(writeAt("xx1.jpg"));
    EXPECT_EQ(entriesOf(renamed), std::vector<std::string>{"xx1.jpg"});
    EXPECT_EQ(std::filesystem::file_size(renamed / "xx1.jpg"), kFileBytes);
    EXPECT_TRUE(entriesOf(other).empty());
}

TEST_F(BmpFolderTest, TakenNameInTheFolderHeldStaysAsItWas) {
    std::ofstream(folder / "xx1.jpg") << "an earlier snapshot";
    EXPECT_EQ(writeAt("xx1.jpg"), std::errc::file_exists);
    EXPECT_EQ(entriesOf(folder), std::vector<std::string>{"xx1.jpg"});
    EXPECT_EQ(contentOf(folder / "xx1.jpg"), "an earlier snapshot");
}

// A process starts with SIGXFSZ at its default, which ends it at the first
// write past the limit; the writer must turn that into a failed write.
TEST_F(BmpFolderTest, FileSizeLimitFailsTheWriteAndLeavesNothing) {
    std::signal(SIGXFSZ, SIG_DFL);
    rlimit normal{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &normal), 0);
    rlimit tiny = normal;
    tiny.rlim_cur = 20;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tiny), 0);
    const std::error_code error = writeAt("xx1.jpg");
    ::setrlimit(RLIMIT_FSIZE, &normal);

    EXPECT_EQ(error, std::errc::file_too_large);
    EXPECT_TRUE(entriesOf(folder).empty());
    EXPECT_FALSE(writeAt("xx1.jpg")) << "writes work again once the limit is lifted";
}

}  // namespace
