#pragma once

// The local file a recording's name stands for.

#include <string>

namespace frame_source {

// The file a file:// URI or a plain path names; empty when it names none on
// this machine (another host, a malformed URI).
std::string pathOfRecording(const std::string& uri);

// The file:// URI GStreamer reads the recording from; empty as above.
std::string fileUriOfRecording(const std::string& uri);

}  // namespace frame_source
