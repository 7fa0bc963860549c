#include "platform/bmp/new_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>
#include <utility>

namespace platform {
namespace {

constexpr char kTemporaryMark[] = ".tmp.";

std::error_code lastError() {
    return {errno, std::generic_category()};
}

// By default SIGXFSZ ends the process at the first write past the limit
// that shells, service managers and containers set; ignored, the write fails
// with EFBIG and the file is given up like one on a full disk. Looked at
// before every file, since a program may reset its signals at any time.
void letFileSizeLimitFailWrites() {
    struct sigaction current {};
    if (::sigaction(SIGXFSZ, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) {
        std::signal(SIGXFSZ, SIG_IGN);
    }
}

std::error_code writeAll(int file, const std::vector<std::uint8_t>& bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t result = ::write(file, bytes.data() + written, bytes.size() - written);
        if (result < 0 && errno != EINTR) {
            return lastError();
        }
        written += result < 0 ? 0 : static_cast<std::size_t>(result);
    }
    return {};
}

std::string directoryOf(const std::string& fileName) {
    const std::size_t slash = fileName.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : fileName.substr(0, slash);
}

const std::string& thisMachine() {
    static const std::string name = [] {
        char host[256] = {};
        if (::gethostname(host, sizeof host - 1) != 0 || host[0] == '\0') {
            return std::string("localhost");
        }
        return std::string(host);
    }();
    return name;
}

bool processHasEnded(long process) {
    return process > 0 && ::kill(static_cast<pid_t>(process), 0) != 0 && errno == ESRCH;
}

// The process that left `name`, when it is a temporary file of this machine;
// 0 for any other name.
long writerOf(const std::string& name) {
    const std::size_t mark = name.rfind(kTemporaryMark);
    if (mark == std::string::npos) {
        return 0;
    }
    const char* text = name.c_str() + mark + sizeof kTemporaryMark - 1;
    char* end = nullptr;
    const long process = std::strtol(text, &end, 10);
    if (end == text || *end != '.') {
        return 0;
    }
    text = end + 1;
    std::strtoul(text, &end, 10);
    if (end == text || *end != '.' || thisMachine() != end + 1) {
        return 0;
    }
    return process;
}

// Leftovers of an earlier run that wrote through named temporary files.
void removeLeftoversOnce(int folder, const std::string& directory) {
    struct stat status {};
    if (::fstatat(folder, directory.c_str(), &status, 0) != 0) {
        return;
    }
    static std::mutex lock;
    static std::set<std::pair<dev_t, ino_t>> cleaned;
    {
        const std::lock_guard<std::mutex> guard(lock);
        if (!cleaned.insert({status.st_dev, status.st_ino}).second) {
            return;
        }
    }
    removeLeftoverTemporaryFiles(folder, directory.c_str());
}

// Unique to this process and this file. A name left behind by a process of
// the same number, on another machine sharing the folder, is passed over.
int createTemporaryBeside(int folder, const char* fileName, std::string* temporary) {
    static std::atomic<unsigned> saves{0};
    constexpr int kTries = 100;
    for (int attempt = 0; attempt < kTries; ++attempt) {
        *temporary = temporaryNameFor(fileName, ::getpid(), ++saves);
        const int file =
            ::openat(folder, temporary->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (file >= 0 || errno != EEXIST) {
            return file;
        }
    }
    return -1;
}

// renameat2 is atomic where the file system has it; where it has not (NFS,
// some FUSE file systems), a hard link gives the same guarantee, since
// link() too fails when the name exists.
std::error_code placeWithoutReplacing(int folder, const char* temporary, const char* fileName) {
    if (::renameat2(folder, temporary, folder, fileName, RENAME_NOREPLACE) == 0) {
        return {};
    }
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) {
        return lastError();
    }
    return ::linkat(folder, temporary, folder, fileName, 0) == 0 ? std::error_code() : lastError();
}

// Through /proc, which any process may do; AT_EMPTY_PATH, which needs a
// capability, only where /proc is not mounted.
std::error_code linkUnnamed(int file, int folder, const char* fileName) {
    char path[32];
    std::snprintf(path, sizeof path, "/proc/self/fd/%d", file);
    if (::linkat(AT_FDCWD, path, folder, fileName, AT_SYMLINK_FOLLOW) == 0) {
        return {};
    }
    if (errno != ENOENT || ::access("/proc/self/fd", F_OK) == 0) {
        return lastError();
    }
    return ::linkat(file, "", folder, fileName, AT_EMPTY_PATH) == 0 ? std::error_code()
                                                                    : lastError();
}

bool hasNoUnnamedFiles(int error) {
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

}  // namespace

std::error_code writeNewFile(int folder, const char* fileName,
                             const std::vector<std::uint8_t>& bytes) {
    letFileSizeLimitFailWrites();
    const std::string directory = directoryOf(fileName);
    removeLeftoversOnce(folder, directory);
    const int file = ::openat(folder, directory.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (file < 0) {
        return hasNoUnnamedFiles(errno) ? writeNewFileThroughNamedTemporary(folder, fileName, bytes)
                                        : lastError();
    }
    std::error_code error = writeAll(file, bytes);
    if (!error) {
        error = linkUnnamed(file, folder, fileName);
    }
    ::close(file);
    return error;
}

std::error_code writeNewFileThroughNamedTemporary(int folder, const char* fileName,
                                                  const std::vector<std::uint8_t>& bytes) {
    // Each time: a folder may be removed and made again, under the same
    // inode, and only this way leaves files behind.
    removeLeftoverTemporaryFiles(folder, directoryOf(fileName).c_str());
    letFileSizeLimitFailWrites();
    // The bytes go to a temporary file first, so that no half-written file
    // ever carries the final name, which it is then given unless that is
    // taken. The temporary file stays only when the process ends in between.
    std::string temporary;
    const int file = createTemporaryBeside(folder, fileName, &temporary);
    if (file < 0) {
        return lastError();
    }
    std::error_code error = writeAll(file, bytes);
    if (::close(file) != 0 && !error) {
        error = lastError();
    }
    if (!error) {
        error = placeWithoutReplacing(folder, temporary.c_str(), fileName);
    }
    ::unlinkat(folder, temporary.c_str(), 0);
    return error;
}

std::string temporaryNameFor(const std::string& fileName, long process, unsigned save) {
    return fileName + kTemporaryMark + std::to_string(process) + "." + std::to_string(save) + "." +
           thisMachine();
}

void removeLeftoverTemporaryFiles(int folder, const char* directory) {
    const int handle = ::openat(folder, directory, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle < 0) {
        return;
    }
    DIR* listing = ::fdopendir(handle);
    if (listing == nullptr) {
        ::close(handle);
        return;
    }
    while (const dirent* entry = ::readdir(listing)) {
        if (processHasEnded(writerOf(entry->d_name))) {
            ::unlinkat(::dirfd(listing), entry->d_name, 0);
        }
    }
    ::closedir(listing);
}

}  // namespace platform
