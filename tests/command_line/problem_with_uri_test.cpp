#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "ui/command_line.h"

namespace {

class ProblemWithUriTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::create_directory(folder);
        std::ofstream(recording) << "frames";
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    const std::string folder =
        std::filesystem::temp_directory_path().string() + "/uri-test-" + std::to_string(::getpid());
    const std::string recording = folder + "/garden.mkv";
};

TEST_F(ProblemWithUriTest, NoneForWhatCanBeTried) {
    for (const std::string& uri :
         {std::string("rtsp://admin:secret@127.0.0.1:8554/live"),
          std::string("http://127.0.0.1/video.mjpg"), std::string("HTTPS://cam/x"), recording,
          "file://" + recording}) {
        EXPECT_EQ(problemWithUri(uri), "") << uri;
    }
}

TEST_F(ProblemWithUriTest, NamesTheUriWithoutItsCredentialsAndTheReason) {
    const struct {
        std::string uri;
        std::string problem;
    } cases[] = {
        {"ftp://admin:secret@cam/live",
         "ftp://cam/live: unknown scheme (rtsp://, rtsps://, http://, https://, file:// or a file "
         "path)"},
        {"rtsp://admin:secret@cam:99999/live", "rtsp://...: a malformed URI"},
        {"videotestsrc ! fakesink", "videotestsrc ! fakesink: no such file"},
        {folder + "/missing.mkv", folder + "/missing.mkv: no such file"},
        {"file://" + folder + "/missing.mkv", "file://" + folder + "/missing.mkv: no such file"},
        {folder, folder + ": a folder, not a recording"},
        {"file://othermachine/garden.mkv", "file://othermachine/garden.mkv: not a local file"},
        {"", "an empty URI names no camera"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(problemWithUri(c.uri), c.problem) << c.uri;
    }
}

}  // namespace
