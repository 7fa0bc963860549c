#pragma once

// Inside the platform layer only: what a URI given for the camera names, read
// from its text alone.

#include <string>

namespace platform {

enum class SourceKind {
    // rtsp:// or rtsps://
    kRtspCamera,
    // http:// or https://, MJPEG over HTTP among them
    kHttpCamera,
    // a file:// URI or a plain file path
    kRecording,
    // any other scheme
    kUnknown,
};

SourceKind kindOfSource(const std::string& uri);

// The scheme as written before "://", lower case; empty for a plain path.
std::string schemeOf(const std::string& uri);

// `uri` without the user and password it may carry, for any text that names
// the source: "rtsp://admin:secret@cam/live" becomes "rtsp://cam/live".
std::string withoutCredentials(const std::string& uri);

// The user and password that `uri` carries, percent-encoded as written;
// empty when it names none.
struct Credentials {
    std::string user;
    std::string password;
};
Credentials credentialsOf(const std::string& uri);

}  // namespace platform
