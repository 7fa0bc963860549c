#include "scan/recording_source.h"

#include <fcntl.h>
#include <gst/gst.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// "c:recording.avi" is a valid URI too, but nobody means that one.
bool isUri(const std::string& argument) {
    return argument.find("://") != std::string::npos && gst_uri_is_valid(argument.c_str());
}

RecordingSource refused(const char* problem) {
    return {std::string(), std::string(), problem};
}

}  // namespace

RecordingSource locateRecording(const std::string& argument) {
    if (isUri(argument)) {
        return {argument, std::string(), std::string()};
    }
    const int file = ::open(argument.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) {
        return refused(std::strerror(errno));
    }
    struct stat status;
    const bool known = ::fstat(file, &status) == 0;
    const int statusError = errno;
    ::close(file);
    if (!known) {
        return refused(std::strerror(statusError));
    }
    if (S_ISDIR(status.st_mode)) {
        return refused(std::strerror(EISDIR));
    }
    if (S_ISREG(status.st_mode) && status.st_size == 0) {
        return refused("empty file");
    }
    gchar* uri = gst_filename_to_uri(argument.c_str(), nullptr);
    if (uri == nullptr) {
        return refused("cannot be named as a URI");
    }
    RecordingSource source{uri, argument, std::string()};
    g_free(uri);
    return source;
}
