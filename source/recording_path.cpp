#include "source/recording_path.h"

#include <gst/gst.h>

#include "source/source_name.h"

namespace frame_source {

std::string pathOfRecording(const std::string& uri) {
    if (schemeOf(uri).empty()) {
        return uri;
    }
    gchar* host = nullptr;
    gchar* path = g_filename_from_uri(uri.c_str(), &host, nullptr);
    // A URI with no host, or with localhost, names this machine; any other host gives empty.
    const bool local = host == nullptr || g_strcmp0(host, "localhost") == 0;
    std::string result = path == nullptr || !local ? std::string() : path;
    g_free(host);
    g_free(path);
    return result;
}

std::string fileUriOfRecording(const std::string& uri) {
    const std::string path = pathOfRecording(uri);
    if (path.empty()) {
        return {};
    }
    gchar* fileUri = gst_filename_to_uri(path.c_str(), nullptr);
    std::string result = fileUri == nullptr ? std::string() : fileUri;
    g_free(fileUri);
    return result;
}

}  // namespace frame_source
