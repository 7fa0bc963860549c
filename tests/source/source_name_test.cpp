#include "source/source_name.h"

#include <gtest/gtest.h>

namespace {

using frame_source::SourceKind;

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

class SourceNameTest : public ::testing::TestWithParam<UriCase> {};

TEST_P(SourceNameTest, KindAndTextWithoutCredentials) {
    const UriCase c = GetParam();
    const frame_source::SourceName name = frame_source::SourceName::uri(c.uri);
    EXPECT_EQ(name.kind(), c.kind);
    EXPECT_EQ(name.isLive(), c.kind != SourceKind::kRecording);
    EXPECT_EQ(name.forMessages(), c.shown);
    EXPECT_EQ(frame_source::credentialsOf(c.uri).user, c.user);
    EXPECT_EQ(frame_source::credentialsOf(c.uri).password, c.password);
}

INSTANTIATE_TEST_SUITE_P(
    Uris, SourceNameTest,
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
