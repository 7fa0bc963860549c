#include "scan/csv_table.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "source/recording_path.h"

namespace {

std::string headerRow() {
    std::string header = "recording,snapshot,frame,seconds,variation";
    for (int zone = 0; zone < kZoneCount; ++zone) {
        header += ",zone" + std::to_string(zone);
    }
    return header + "\n";
}

// A field with a comma, a quote or a line break goes in quotes, its quotes
// doubled.
std::string field(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) {
        return text;
    }
    std::string quoted = "\"";
    for (char character : text) {
        if (character == '"') {
            quoted += '"';
        }
        quoted += character;
    }
    return quoted + "\"";
}

bool isOneOf(const struct stat& table, const std::vector<std::string>& recordings) {
    for (const std::string& recording : recordings) {
        struct stat status {};
        const std::string file = frame_source::pathOfRecording(recording);
        if (!file.empty() && ::stat(file.c_str(), &status) == 0 && status.st_dev == table.st_dev &&
            status.st_ino == table.st_ino) {
            return true;
        }
    }
    return false;
}

bool beginsWithHeader(int file) {
    const std::string header = headerRow();
    std::string start(header.size(), '\0');
    std::size_t read = 0;
    while (read < start.size()) {
        const ssize_t result =
            ::pread(file, &start[read], start.size() - read, static_cast<off_t>(read));
        if (result <= 0) {
            return false;
        }
        read += static_cast<std::size_t>(result);
    }
    return start == header;
}

// The table that is there already: taken and emptied when it is one of
// ours, refused otherwise. -1, with `problem`.
int takeExistingTable(int file, const std::vector<std::string>& recordings, std::string* problem) {
    struct stat status {};
    if (::fstat(file, &status) != 0) {
        *problem = std::strerror(errno);
    } else if (!S_ISREG(status.st_mode)) {
        *problem = "not a regular file; the table is not written there";
    } else if (isOneOf(status, recordings)) {
        *problem = "is also a recording to scan; the table needs a file of its own";
    } else if (!beginsWithHeader(file)) {
        *problem = "exists and is not a table of brelk-scan; it is left as it is";
    } else if (::ftruncate(file, 0) != 0) {
        *problem = std::strerror(errno);
    } else {
        return file;
    }
    ::close(file);
    return -1;
}

// Neither open follows a symbolic link or waits for a reader of a pipe.
int openTable(const std::string& fileName, const std::vector<std::string>& recordings,
              std::string* problem) {
    constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    for (;;) {
        const int existing = ::open(fileName.c_str(), O_RDWR | kFlags);
        if (existing >= 0) {
            return takeExistingTable(existing, recordings, problem);
        }
        if (errno != ENOENT) {
            *problem = errno == ELOOP ? "a symbolic link; the table is not written through it"
                                      : std::strerror(errno);
            return -1;
        }
        const int created = ::open(fileName.c_str(), O_WRONLY | O_CREAT | O_EXCL | kFlags, 0666);
        if (created >= 0 || errno != EEXIST) {
            if (created < 0) {
                *problem = std::strerror(errno);
            }
            return created;
        }
    }
}

}  // namespace

CsvTable::~CsvTable() {
    std::string ignored;
    close(&ignored);
}

bool CsvTable::open(const std::string& fileName, const std::vector<std::string>& recordings,
                    std::string* problem) {
    fileName_ = fileName;
    file_ = fileName == "-" ? STDOUT_FILENO : openTable(fileName, recordings, problem);
    if (file_ < 0) {
        return false;
    }
    writeLine(headerRow());
    return true;
}

void CsvTable::write(const SnapshotRow& row) {
    std::string line =
        field(row.recording) + "," + field(row.snapshot) + "," + std::to_string(row.frame) + ",";
    if (row.seconds) {
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%.3f", *row.seconds);
        line += seconds;
    }
    line += "," + std::to_string(row.variation);
    for (std::int32_t zone : row.zones) {
        line += "," + std::to_string(zone);
    }
    writeLine(line + "\n");
}

void CsvTable::writeLine(const std::string& line) {
    std::size_t written = 0;
    while (writeError_ == 0 && written < line.size()) {
        const ssize_t result = ::write(file_, line.data() + written, line.size() - written);
        if (result >= 0) {
            written += static_cast<std::size_t>(result);
        } else if (errno != EINTR) {
            writeError_ = errno;
        }
    }
}

bool CsvTable::close(std::string* problem) {
    if (file_ < 0) {
        return true;
    }
    const bool closed = file_ == STDOUT_FILENO || ::close(file_) == 0;
    if (!closed && writeError_ == 0) {
        writeError_ = errno;
    }
    file_ = -1;
    if (writeError_ != 0) {
        *problem = std::strerror(writeError_);
        return false;
    }
    return true;
}
