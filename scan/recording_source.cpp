#include "scan/recording_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// "c:recording.avi" is a valid URI too, but nobody means that one.
bool isUri(const std::string& argument) {
    return !frame_source::schemeOf(argument).empty();
}

RecordingSource refused(const std::string& problem) {
    return {frame_source::SourceName(), std::string(), problem};
}

}  // namespace

RecordingSource locateRecording(const std::string& argument) {
    if (isUri(argument)) {
        const frame_source::SourceName name = frame_source::SourceName::uri(argument);
        const std::string problem =
            name.kind() == frame_source::SourceKind::kRecording ? std::string() : name.problem();
        return {name, std::string(), problem};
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
    return {frame_source::SourceName::uri(argument), argument, std::string()};
}
