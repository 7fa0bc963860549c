#include "platform/camera/source_uri.h"

#include <gtest/gtest.h>

namespace {

using platform::SourceKind;

struct UriCase {
    const char* uri;
    SourceKind kind;
    // How a message may show it.
    const char* shown;
    const char* user;
    const char* password;
};

void PrintTo(const UriCase& c, std::ostream* os) {
    *os << c.uri;
}

class SourceUriTest : public ::testing::TestWithParam<UriCase> {};

TEST_P(SourceUriTest, KindAndTextWithoutCredentials) {
    const UriCase c = GetParam();
    EXPECT_EQ(platform::kindOfSource(c.uri), c.kind);
    EXPECT_EQ(platform::withoutCredentials(c.uri), c.shown);
    EXPECT_EQ(platform::credentialsOf(c.uri).user, c.user);
    EXPECT_EQ(platform::credentialsOf(c.uri).password, c.password);
}

INSTANTIATE_TEST_SUITE_P(
    Uris, SourceUriTest,
    ::testing::Values(
        UriCase{"rtsp://cam.local:554/stream1", SourceKind::kRtspCamera,
                "rtsp://cam.local:554/stream1", "", ""},
        UriCase{"RTSP://admin:s%40cret@10.0.0.5/live", SourceKind::kRtspCamera,
                "RTSP://10.0.0.5/live", "admin", "s%40cret"},
        // The last "@" before the path ends the user information.
        UriCase{"rtsps://me@home:p@ss@cam/x@y", SourceKind::kRtspCamera, "rtsps://cam/x@y",
                "me@home", "p@ss"},
        UriCase{"http://viewer@cam/video.mjpg", SourceKind::kHttpCamera, "http://cam/video.mjpg",
                "viewer", ""},
        UriCase{"https://u:p@cam?user=a@b", SourceKind::kHttpCamera, "https://cam?user=a@b", "u",
                "p"},
        UriCase{"file:///videos/garden.mkv", SourceKind::kRecording, "file:///videos/garden.mkv",
                "", ""},
        UriCase{"garden.mkv", SourceKind::kRecording, "garden.mkv", "", ""},
        UriCase{"/videos/me@home.mp4", SourceKind::kRecording, "/videos/me@home.mp4", "", ""},
        // Not a scheme: a folder name before "://".
        UriCase{"clips/a://b.mkv", SourceKind::kRecording, "clips/a://b.mkv", "", ""},
        UriCase{"ftp://u:p@host/cam", SourceKind::kUnknown, "ftp://host/cam", "u", "p"},
        UriCase{"v4l2:///dev/video0", SourceKind::kUnknown, "v4l2:///dev/video0", "", ""},
        UriCase{"", SourceKind::kUnknown, "", "", ""}));

}  // namespace
