// Files that appear whole under their name or not at all.

#include "platform/bmp/new_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/bmp/bmp_file.h"

namespace {

std::vector<std::string> entriesOf(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // Sorted, so that tests can compare against a fixed list whatever order the directory yields.
    std::sort(names.begin(), names.end());
    return names;
}

std::string contentOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // Reads every byte in binary mode, so the 5000-byte buffer compares exactly.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A process number that has ended and been waited for.
long endedProcess() {
    // The child exits at once and waitpid reaps it, so the returned number belongs to a process
    // that has already finished.
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(0);
    }
    ::waitpid(child, nullptr, 0);
    return child;
}

class NewFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "new-file-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        handle = ::open(pattern.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(handle, 0);
    }
    void TearDown() override {
        ::close(handle);
        std::filesystem::remove_all(folder);
    }
    // Puts a file under name directly by path, without the writers under test. The content
    // defaults to "earlier", which the taken-name checks look for.
    void place(const std::string& name, const std::string& content = "earlier") const {
        std::ofstream(folder / name) << content;
    }

    std::filesystem::path folder;
    int handle = -1;
    // 5000 bytes of 0x42, written by each writer in the parameterised test.
    const std::vector<std::uint8_t> bytes = std::vector<std::uint8_t>(5000, 0x42);
};

using NewFileWriter = std::error_code (*)(int, const char*, const std::vector<std::uint8_t>&);

// Names one of the two writers, so the suite runs the same checks on each. The name also becomes
// the test's name.
struct WriteWay {
    const char* name;
    NewFileWriter write;
};

// Lets gtest print the parameter by its name rather than its raw bytes.
void PrintTo(const WriteWay& way, std::ostream* os) {
    *os << way.name;
}

class EitherWay : public NewFileTest, public ::testing::WithParamInterface<WriteWay> {};

TEST_P(EitherWay, WritesTheFileWholeAndNeverOverATakenName) {
    ASSERT_FALSE(GetParam().write(handle, "xx1.jpg", bytes));
    EXPECT_EQ(contentOf(folder / "xx1.jpg"), std::string(bytes.begin(), bytes.end()));

    place("xx2.jpg");
    // The failed write must leave the earlier content, and the sorted listing shows that it left
    // no extra file behind.
    EXPECT_EQ(GetParam().write(handle, "xx2.jpg", bytes), std::errc::file_exists);
    EXPECT_EQ(contentOf(folder / "xx2.jpg"), "earlier");
    EXPECT_EQ(entriesOf(folder), (std::vector<std::string>{"xx1.jpg", "xx2.jpg"}));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, EitherWay,
    ::testing::Values(WriteWay{"Unnamed", platform::writeNewFile},
                      WriteWay{"NamedTemporary", platform::writeNewFileThroughNamedTemporary}),
    [](const ::testing::TestParamInfo<WriteWay>& info) { return info.param.name; });

TEST_F(NewFileTest, LeftoversOfEndedProcessesOfThisMachineAreRemovedBeforeTheFirstFile) {
    const std::string ended = platform::temporaryNameFor("xx1.jpg", endedProcess(), 1);
    const std::string running = platform::temporaryNameFor("xx2.jpg", ::getpid(), 1);
    const std::string elsewhere = "xx3.jpg.tmp." + std::to_string(endedProcess()) + ".1.elsewhere";
    // There are four leftovers. One is named for an ended process and one for this process. One is
    // built by hand with an ended process's number and an extra trailing part, and one only looks
    // like the pattern. After the first write only the first is gone. The expected list is in the
    // sorted order that entriesOf returns.
    for (const std::string& name : {ended, running, elsewhere, std::string("notes.tmp.1.txt")}) {
        place(name);
    }

    ASSERT_FALSE(platform::writeNewFileThroughNamedTemporary(handle, "xx4.jpg", bytes));

    EXPECT_EQ(entriesOf(folder),
              (std::vector<std::string>{"notes.tmp.1.txt", running, elsewhere, "xx4.jpg"}));
}

// A writer killed at any moment leaves complete files only: the unnamed
// file it was writing goes with the process.
TEST_F(NewFileTest, AWriterKilledWhileWritingLeavesOnlyWholeFiles) {
    // 8 << 20 bytes is 8 MiB for each file.
    const std::vector<std::uint8_t> large(8 << 20, 0x17);
    for (int round = 0; round < 5; ++round) {
        const pid_t writer = ::fork();
        if (writer == 0) {
            // The child writes files without end under fresh names r<round>-<number>.jpg, and only
            // SIGKILL stops it.
            for (int number = 1;; ++number) {
                const std::string name =
                    "r" + std::to_string(round) + "-" + std::to_string(number) + ".jpg";
                platform::writeNewFile(handle, name.c_str(), large);
            }
        }
        // Over the five rounds the writer runs for 20, 35, 50, 65 and 80 ms, so the kill comes at
        // a different moment each time.
        std::this_thread::sleep_for(std::chrono::milliseconds(20 + 15 * round));
        ::kill(writer, SIGKILL);
        ::waitpid(writer, nullptr, 0);
    }
    // A leftover under another extension, or a .jpg shorter than 8 MiB, would be a file that
    // appeared only partly written.
    for (const std::string& name : entriesOf(folder)) {
        EXPECT_EQ(std::filesystem::path(name).extension(), ".jpg") << name;
        EXPECT_EQ(std::filesystem::file_size(folder / name), large.size()) << name;
    }
}

struct PictureSize {
    const char* name;
    int width;
    int height;
};

void PrintTo(const PictureSize& size, std::ostream* os) {
    *os << size.name;
}

class TooLargeForABmp : public NewFileTest, public ::testing::WithParamInterface<PictureSize> {};

// The sizes are refused before a pixel is read, so that a tiny buffer does.
TEST_P(TooLargeForABmp, IsRefusedAndNothingIsWritten) {
    // One zero pixel with a stride of 0 is far too small for any of these sizes.
    const std::uint8_t pixel[4] = {};
    const PictureSize size = GetParam();
    EXPECT_EQ(platform::writeNewBmpFileAt(handle, "xx1.jpg", pixel, size.width, size.height, 0),
              std::errc::value_too_large);
    EXPECT_TRUE(entriesOf(folder).empty());
}

// For example, WrapsToZeroIn32Bits has rows of 65536 × 3 = 196,608 bytes, already a multiple of 4.
// Its 65536 rows make 12,884,901,888 = 3 × 2^32 bytes, which is 0 modulo 2^32. OneColumn pads one
// pixel to 4 bytes across INT_MAX rows, about 8 GiB.
INSTANTIATE_TEST_SUITE_P(Sizes, TooLargeForABmp,
                         ::testing::Values(
                             // 32-bit counting wraps this one to a few megabytes.
                             PictureSize{"JustPastFourGigabytes", 37838, 37838},
                             PictureSize{"WrapsToZeroIn32Bits", 65536, 65536},
                             PictureSize{"OneColumn", 1, INT_MAX},
                             PictureSize{"OneRow", INT_MAX, 1}),
                         [](const ::testing::TestParamInfo<PictureSize>& info) {
                             return info.param.name;
                         });

}  // namespace
