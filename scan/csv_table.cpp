#include "scan/csv_table.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "source/recording_path.h"

namespace {

// What sets the two programs' tables apart.
struct TableKind {
    const char* firstColumns;
    // Whose tables these are, in the refusal of any other file.
    const char* program;
    const char* sameFileAsARecording;
    // Rows are added to an earlier table instead of replacing it.
    bool addsOn;
};

const TableKind& kindOf(CsvKind kind) {
    static const TableKind scan = {"recording,snapshot,frame,seconds,variation", "brelk-scan",
                                   "is also a recording to scan", false};
    static const TableKind watch = {"time,source,snapshot,frame,seconds,variation", "brelk-watch",
                                    "is also the recording watched", true};
    return kind == CsvKind::Watch ? watch : scan;
}

std::string headerRow(const TableKind& kind) {
    std::string header = kind.firstColumns;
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

bool beginsWithHeader(int file, const TableKind& kind) {
    const std::string header = headerRow(kind);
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

// A row that a full disk cut short is ended, so that the next one starts on
// a line of its own.
bool endsWithWholeRow(int file, off_t size) {
    char last = '\n';
    if (::pread(file, &last, 1, size - 1) != 1) {
        return false;
    }
    return last == '\n' || ::write(file, "\n", 1) == 1;
}

// Taken as it is where rows are added on, emptied where they replace it.
bool takeUp(int file, const struct stat& status, const TableKind& kind) {
    if (!kind.addsOn) {
        return ::ftruncate(file, 0) == 0;
    }
    const int flags = ::fcntl(file, F_GETFL);
    return flags != -1 && ::fcntl(file, F_SETFL, flags | O_APPEND) == 0 &&
           endsWithWholeRow(file, status.st_size);
}

// The table that is there already: taken when it is one of ours, refused
// otherwise. -1, with `problem`.
int takeExistingTable(int file, const TableKind& kind, const std::vector<std::string>& recordings,
                      std::string* problem) {
    struct stat status {};
    if (::fstat(file, &status) != 0) {
        *problem = std::strerror(errno);
    } else if (!S_ISREG(status.st_mode)) {
        *problem = "not a regular file; the table is not written there";
    } else if (isOneOf(status, recordings)) {
        *problem = std::string(kind.sameFileAsARecording) + "; the table needs a file of its own";
    } else if (!beginsWithHeader(file, kind)) {
        *problem =
            std::string("exists and is not a table of ") + kind.program + "; it is left as it is";
    } else if (!takeUp(file, status, kind)) {
        *problem = std::strerror(errno);
    } else {
        return file;
    }
    ::close(file);
    return -1;
}

// Neither open follows a symbolic link or waits for a reader of a pipe.
// `created` tells whether the table is new.
int openTable(const std::string& fileName, const TableKind& kind,
              const std::vector<std::string>& recordings, bool* created, std::string* problem) {
    constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    for (;;) {
        const int existing = ::open(fileName.c_str(), O_RDWR | kFlags);
        if (existing >= 0) {
            *created = false;
            return takeExistingTable(existing, kind, recordings, problem);
        }
        if (errno != ENOENT) {
            *problem = errno == ELOOP ? "a symbolic link; the table is not written through it"
                                      : std::strerror(errno);
            return -1;
        }
        const int made = ::open(fileName.c_str(), O_WRONLY | O_CREAT | O_EXCL | kFlags, 0666);
        if (made >= 0 || errno != EEXIST) {
            if (made < 0) {
                *problem = std::strerror(errno);
            }
            *created = true;
            return made;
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
    const TableKind& kind = kindOf(kind_);
    fileName_ = fileName;
    bool created = true;
    file_ =
        fileName == "-" ? STDOUT_FILENO : openTable(fileName, kind, recordings, &created, problem);
    if (file_ < 0) {
        return false;
    }
    if (created || !kind.addsOn) {
        writeLine(headerRow(kind));
    }
    return true;
}

void CsvTable::write(const SnapshotRow& row) {
    std::string line = kind_ == CsvKind::Watch ? field(row.time) + "," : std::string();
    line +=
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
