#include "platform/api/camera_uri.h"

#include <gst/gst.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/api/camera_choice.h"
#include "platform/camera/camera_source.h"
#include "platform/camera/source_uri.h"

namespace {

// The file a recording's file:// URI or path names; empty when the URI names
// none on this machine.
std::string pathOfRecording(const std::string& uri) {
    if (platform::schemeOf(uri).empty()) {
        return uri;
    }
    gchar* host = nullptr;
    gchar* path = g_filename_from_uri(uri.c_str(), &host, nullptr);
    const bool local = host == nullptr || g_strcmp0(host, "localhost") == 0;
    std::string result = path == nullptr || !local ? std::string() : path;
    g_free(host);
    g_free(path);
    return result;
}

std::string problemWithRecording(const std::string& uri) {
    const std::string path = pathOfRecording(uri);
    if (path.empty()) {
        return "not a local file";
    }
    struct stat status;
    if (stat(path.c_str(), &status) != 0) {
        return "no such file";
    }
    if (S_ISDIR(status.st_mode)) {
        return "a folder, not a recording";
    }
    if (access(path.c_str(), R_OK) != 0) {
        return "cannot be read";
    }
    return {};
}

}  // namespace

void useCameraUri(const char* uri) {
    platform::cameraChoice() = {};
    platform::cameraChoice().cameras = platform::CameraChoice::Cameras::kUri;
    platform::cameraChoice().uri = uri;
}

std::string problemWithUri(const char* uri) {
    const std::string text = uri;
    std::string problem;
    switch (platform::kindOfSource(text)) {
        case platform::SourceKind::kRtspCamera:
        case platform::SourceKind::kHttpCamera:
            break;
        case platform::SourceKind::kRecording:
            problem = problemWithRecording(text);
            break;
        case platform::SourceKind::kUnknown:
            problem =
                "unknown scheme (rtsp://, rtsps://, http://, https://, file:// or a file path)";
            break;
    }
    if (text.empty()) {
        return "an empty URI names no camera";
    }
    return problem.empty() ? problem : platform::withoutCredentials(text) + ": " + problem;
}
