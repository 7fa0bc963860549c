#pragma once

// Which source a program reads its frames from, as its command line names
// it. Free of Qt and GStreamer.

#include <string>
#include <utility>

namespace frame_source {

enum class SourceKind {
    // One of the machine's cameras, by its place in listCameras().
    kCameraIndex,
    // The camera of a device node such as /dev/video0.
    kDeviceNode,
    // rtsp:// or rtsps://
    kRtspCamera,
    // http:// or https://, MJPEG among what they serve
    kHttpCamera,
    // a file:// URI or a plain path
    kRecording,
    // a GStreamer source described in its launch syntax; only programs that
    // show a scene of their own, and tests, make one (described_source.h)
    kDescribed,
    // nothing: opening it fails, as on a machine without cameras
    kNothing,
    // a URI of a scheme that names none of the above
    kUnknown,
};

class SourceName {
  public:
    // Nothing, until one of the makers below names a source.
    SourceName() = default;

    static SourceName camera(int index);
    static SourceName deviceNode(const std::string& path);
    // Any of rtsp://, rtsps://, http://, https://, file:// or a file path;
    // another scheme gives kUnknown, which problem() explains.
    static SourceName uri(const std::string& uri);

    SourceKind kind() const { return kind_; }
    // Everything but a recording: a source that may come back after it
    // dropped, and that is paced by its own clock.
    bool isLive() const;
    // An RTSP or HTTP camera.
    bool isNetworkCamera() const {
        return kind_ == SourceKind::kRtspCamera || kind_ == SourceKind::kHttpCamera;
    }

    int cameraIndex() const { return cameraIndex_; }
    // The device node, the URI as given (credentials included), or the
    // description; empty for a camera by index and for nothing.
    const std::string& text() const { return text_; }

    // The source for any message: the URI without its user and password
    // ("rtsp://admin:secret@cam/live" becomes "rtsp://cam/live"), the
    // device node, "camera N", or "the test source".
    std::string forMessages() const;

    // Why the source cannot be tried, in plain words and without the name:
    // an unknown scheme, a control character in a URI, a recording that is
    // not there or not a regular file. Empty when it can be tried; whether a camera answers and a
    // file holds video is found out by opening it.
    std::string problem() const;

  private:
    SourceName(SourceKind kind, std::string text, int cameraIndex = 0)
        : kind_(kind), text_(std::move(text)), cameraIndex_(cameraIndex) {}

    friend SourceName describedSource(const std::string& description);

    SourceKind kind_ = SourceKind::kNothing;
    std::string text_;
    int cameraIndex_ = 0;
};

// The scheme of `uri` as written before "://", lower case; empty for a path.
std::string schemeOf(const std::string& uri);

// Whether `text` is a URI with a control character (CR, LF, ...) in it,
// which problem() refuses before anything connects.
bool isUriWithControlCharacter(const std::string& text);

// `uri` without the user and password it may carry.
std::string withoutCredentials(const std::string& uri);

// The user and password that `uri` carries, percent-encoded as written;
// empty when it names none.
struct Credentials {
    std::string user;
    std::string password;
};
Credentials credentialsOf(const std::string& uri);

}  // namespace frame_source
