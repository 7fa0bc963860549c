#pragma once

// Inside the platform layer only: the source element of a network camera or a
// recording named by a URI or a file path.

#include <string>

typedef struct _GstElement GstElement;

namespace platform {

// A new, floating source element for `uri`: an RTSP camera, a camera serving
// over HTTP (MJPEG among others), or a recording as a file:// URI or a path.
// The URI only ever sets the element's location, so nothing in it can add
// elements. nullptr for any other scheme or a URI the source refuses.
GstElement* makeUriSource(const std::string& uri);

}  // namespace platform
