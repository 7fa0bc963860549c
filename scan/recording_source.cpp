/*
 * Turns a command-line argument into a RecordingSource. It returns at the first problem found,
 * with the reason in problem and the path left empty.
 */
#include "scan/recording_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "source/recording_path.h"

namespace {

RecordingSource refused(const std::string& problem) {
    return {frame_source::SourceName(), std::string(), problem};
}

}  // namespace

RecordingSource locateRecording(const std::string& argument) {
    const frame_source::SourceName name = frame_source::SourceName::uri(argument);
    // Anything but a recording, such as a network camera, comes back with its name and whatever
    // problem the name itself carries.
    if (name.kind() != frame_source::SourceKind::kRecording) {
        return {name, std::string(), name.problem()};
    }
    const std::string path = frame_source::pathOfRecording(argument);
    if (path.empty()) {
        return refused(name.problem());
    }
    // Looked at before it is opened: opening a named pipe waits for a writer.
    struct stat status;
    if (::stat(path.c_str(), &status) != 0) {
        return refused(std::strerror(errno));
    }
    if (S_ISDIR(status.st_mode)) {
        return refused(std::strerror(EISDIR));
    }
    if (!S_ISREG(status.st_mode)) {
        return refused(name.problem());
    }
    // Opened only to learn whether it can be read, then closed at once.
    const int file = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (file < 0) {
        return refused(std::strerror(errno));
    }
    ::close(file);
    // The size comes from the earlier stat.
    if (status.st_size == 0) {
        return refused("empty file");
    }
    return {name, path, std::string()};
}
