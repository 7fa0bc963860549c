#pragma once

// Inside the frame source library only: what a network camera's host does
// with a plain connection, to tell a user why the camera's stream failed.

#include <string>

namespace frame_source {

enum class ConnectionAnswer { kAccepted, kRefused, kUnreachable, kUnknownHost, kNoAnswer };

// Connects to the host and port of `uri` (the scheme's port when it names
// none) and closes again, waiting at most a second.
ConnectionAnswer probeConnection(const std::string& uri);

}  // namespace frame_source
