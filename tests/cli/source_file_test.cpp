// A source read from a file, as all three programs take it with
// --source-file.

#include "cli/source_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class SourceFile : public ::testing::Test {
  protected:
    void SetUp() override { fs::create_directories(folder_); }
    void TearDown() override { fs::remove_all(folder_); }

    std::string file(const std::string& content) const {
        const std::string path = folder_ + "/source";
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }
    // What --source-file FILE leaves in the program's source, or the
    // problem it refuses the command line with.
    static std::string taken(const std::string& path) {
        std::string source = "untouched";
        const std::string problem = cli::sourceFile(&source).take(path.c_str());
        return problem.empty() ? source : problem;
    }

    std::string folder_ =
        (fs::temp_directory_path() / ("source-file-" + std::to_string(::getpid()))).string();
};

struct Content {
    const char* name;
    const char* text;
    const char* taken;
};

class SourceFileContent : public SourceFile, public ::testing::WithParamInterface<Content> {};

TEST_P(SourceFileContent, GivesItsOneSourceOrSaysWhyNot) {
    const std::string path = file(GetParam().text);
    const std::string expected = GetParam().taken;
    EXPECT_EQ(taken(path), expected[0] == ':' ? "--source-file: " + path + expected : expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SourceFileContent,
    ::testing::Values(Content{"OneLine", "rtsp://admin:secret@cam:554/live\n",
                              "rtsp://admin:secret@cam:554/live"},
                      Content{"WithoutLineEnd", "rtsp://cam/live", "rtsp://cam/live"},
                      // Written on another system, indented, with comments and blank lines.
                      Content{"AmongCommentsAndBlanks",
                              "# the garden\r\n\r\n  \t /srv/cams/my garden.mkv \r\n# end\n",
                              "/srv/cams/my garden.mkv"},
                      Content{"Empty", "", ": names no source"},
                      Content{"CommentsOnly", "# nothing yet\n\n", ": names no source"},
                      // Neither line is quoted: either may hold the password.
                      Content{"TwoSources",
                              "rtsp://admin:secret@cam/a\nrtsp://admin:secret@cam/b\n",
                              ": names more than one source"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SourceFile, ThatCannotBeReadIsRefusedWithTheReason) {
    EXPECT_EQ(taken(folder_ + "/gone"),
              "--source-file: " + folder_ + "/gone: No such file or directory");
    EXPECT_EQ(taken(folder_), "--source-file: " + folder_ + ": Is a directory");
    const std::string large = file(std::string(70000, 'a'));
    EXPECT_EQ(taken(large),
              "--source-file: " + large + ": larger than 64 KiB; it should hold one source");
}

// As `--source-file <(pass show camera)` hands it over.
TEST_F(SourceFile, IsReadFromAPipe) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    const std::string uri = "rtsp://admin:secret@cam/live\n";
    ASSERT_EQ(::write(ends[1], uri.data(), uri.size()), static_cast<ssize_t>(uri.size()));
    ::close(ends[1]);
    EXPECT_EQ(taken("/dev/fd/" + std::to_string(ends[0])), "rtsp://admin:secret@cam/live");
    ::close(ends[0]);
}

TEST_F(SourceFile, EachOfSeveralAddsItsSource) {
    std::vector<std::string> sources{"first.mkv"};
    const cli::Option option = cli::sourceFiles(&sources);
    EXPECT_EQ(option.take(file("rtsp://cam/a\n").c_str()), "");
    EXPECT_EQ(option.take(file("rtsp://cam/b\n").c_str()), "");
    EXPECT_NE(option.take(file("").c_str()), "");
    EXPECT_EQ(sources, (std::vector<std::string>{"first.mkv", "rtsp://cam/a", "rtsp://cam/b"}));
}

}  // namespace
