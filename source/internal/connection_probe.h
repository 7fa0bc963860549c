#pragma once

// Inside the frame source library only: a network camera's host and its
// connections, seen from the socket's side: what the host does with a plain
// connection, to tell a user why the camera's stream failed, and the
// process's own connections to it, to end one that a source element cannot
// let go of.

#include <string>

namespace frame_source {

enum class ConnectionAnswer { kAccepted, kRefused, kUnreachable, kUnknownHost, kNoAnswer };

// The port `scheme` (rtsp, rtsps, http, https) connects to when a URI names
// none.
int defaultPortOf(const char* scheme);

// Connects to each address the host of `uri` has in turn until one takes
// the connection, and closes again, waiting at most a second for each.
// `uri` names no user and password.
ConnectionAnswer probeConnection(const std::string& uri);

// Shuts down every connection of this process to the host and port of
// `uri`, so that a thread blocked reading a reply that never ends returns.
void shutDownConnectionsTo(const std::string& uri);

}  // namespace frame_source
