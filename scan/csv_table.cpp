#include "scan/csv_table.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "messages/problem_line.h"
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

// The first `length` bytes of the file; fewer where it is shorter.
std::string startOf(int file, std::size_t length) {
    std::string start(length, '\0');
    std::size_t read = 0;
    while (read < start.size()) {
        const ssize_t result =
            ::pread(file, &start[read], start.size() - read, static_cast<off_t>(read));
        if (result <= 0) {
            break;
        }
        read += static_cast<std::size_t>(result);
    }
    start.resize(read);
    return start;
}

// How a found file is taken.
enum class Found { OurTable, NewTable, CutTable, Foreign };

// A line of this kind's rows has at least as many commas as its header.
bool looksLikeARow(const std::string& text, const std::string& header) {
    const std::string line = text.substr(0, text.find('\n'));
    const auto commas = [](const std::string& part) {
        return std::count(part.begin(), part.end(), ',');
    };
    return line.size() < text.size() && commas(line) >= commas(header);
}

// copytruncate empties a table; a writer that went on at its old place then
// left NUL bytes up to there, before its next rows. Such a table is taken:
// emptied when nothing else is in it, given its header again when only rows
// follow the NUL bytes.
Found whatIsFound(int file, const struct stat& status, const TableKind& kind) {
    const std::string header = headerRow(kind);
    const std::string start = startOf(file, header.size());
    if (start == header) {
        return Found::OurTable;
    }
    if (!start.empty() && start[0] != '\0') {
        return Found::Foreign;
    }
    const std::string whole = startOf(file, static_cast<std::size_t>(status.st_size));
    const std::size_t end = whole.find_first_not_of('\0');
    if (end == std::string::npos) {
        return Found::NewTable;
    }
    const std::string rest = whole.substr(end);
    if (rest.compare(0, header.size(), header) == 0 ||
        rest.find("\n" + header) != std::string::npos) {
        return Found::OurTable;
    }
    return looksLikeARow(rest, header) ? Found::CutTable : Found::Foreign;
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

// Taken as it is where rows are added on, emptied where they replace it or
// where nothing of a table is in it. Whether it gets a header.
bool takeUp(int file, const struct stat& status, const TableKind& kind, Found found,
            bool* needsHeader) {
    *needsHeader = found != Found::OurTable || !kind.addsOn;
    if (found == Found::NewTable || !kind.addsOn) {
        return ::ftruncate(file, 0) == 0;
    }
    return endsWithWholeRow(file, status.st_size);
}

// The table that is there already: taken when it is one of ours or holds
// nothing, refused otherwise. -1, with `problem`.
int takeExistingTable(int file, const TableKind& kind, const std::vector<std::string>& recordings,
                      bool* needsHeader, std::string* problem) {
    struct stat status {};
    Found found = Found::Foreign;
    if (::fstat(file, &status) != 0) {
        *problem = std::strerror(errno);
    } else if (!S_ISREG(status.st_mode)) {
        *problem = "not a regular file; the table is not written there";
    } else if (isOneOf(status, recordings)) {
        *problem = std::string(kind.sameFileAsARecording) + "; the table needs a file of its own";
    } else if ((found = whatIsFound(file, status, kind)) == Found::Foreign) {
        *problem =
            std::string("exists and is not a table of ") + kind.program + "; it is left as it is";
    } else if (!takeUp(file, status, kind, found, needsHeader)) {
        *problem = std::strerror(errno);
    } else {
        return file;
    }
    ::close(file);
    return -1;
}

// Neither open follows a symbolic link or waits for a reader of a pipe.
// `needsHeader` tells whether the table starts anew.
int openTable(const std::string& fileName, const TableKind& kind,
              const std::vector<std::string>& recordings, bool* needsHeader, std::string* problem) {
    constexpr int kFlags = O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    for (;;) {
        const int existing = ::open(fileName.c_str(), O_RDWR | kFlags);
        if (existing >= 0) {
            return takeExistingTable(existing, kind, recordings, needsHeader, problem);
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
            *needsHeader = true;
            return made;
        }
    }
}

bool isEmptyFile(int file) {
    struct stat status {};
    return ::fstat(file, &status) == 0 && S_ISREG(status.st_mode) && status.st_size == 0;
}

std::string rows(long count, const char* more = "") {
    return std::to_string(count) + more + (count == 1 ? " row" : " rows");
}

}  // namespace

CsvTable::CsvTable(CsvKind kind, std::FILE* messages, Now now)
    : kind_(kind), messages_(messages), now_(now) {}

CsvTable::~CsvTable() {
    std::string ignored;
    close(&ignored);
}

bool CsvTable::open(const std::string& fileName, const std::vector<std::string>& recordings,
                    std::string* problem) {
    const TableKind& kind = kindOf(kind_);
    fileName_ = fileName;
    bool needsHeader = true;
    file_ = fileName == "-" ? STDOUT_FILENO
                            : openTable(fileName, kind, recordings, &needsHeader, problem);
    if (file_ < 0) {
        return false;
    }
    headerOwed_ = needsHeader && !append(headerRow(kind));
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
    if (file_ != STDOUT_FILENO && isEmptyFile(file_)) {
        headerOwed_ = true;
        cutShort_ = false;
    }
    if (headerOwed_) {
        headerOwed_ = !append(headerRow(kindOf(kind_)));
    }
    tellFailure(!headerOwed_ && append(line + "\n"));
}

bool CsvTable::append(const std::string& line) {
    const std::string text = cutShort_ ? "\n" + line : line;
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t result = ::write(file_, text.data() + written, text.size() - written);
        if (result >= 0) {
            written += static_cast<std::size_t>(result);
        } else if (errno != EINTR) {
            writeError_ = errno;
            if (written > 0) {
                cutShort_ = text[written - 1] != '\n';
            }
            return false;
        }
    }
    cutShort_ = false;
    return true;
}

void CsvTable::tellFailure(bool written) {
    if (written) {
        writtenAgainOwed_ = writtenAgainOwed_ || failing_;
        failing_ = false;
        if (writtenAgainOwed_ && maySay()) {
            say(notSaid_ > 0
                    ? "rows written again; " + rows(notSaid_, " more") + " not written before"
                    : "rows written again");
            writtenAgainOwed_ = false;
        }
        return;
    }
    ++notWritten_;
    ++notSaid_;
    if (maySay()) {
        say(std::string(std::strerror(writeError_)) + ": " +
            rows(notSaid_, failing_ ? " more" : "") + " not written");
    }
    failing_ = true;
    writtenAgainOwed_ = false;
}

bool CsvTable::maySay() const {
    return !lineSaid_ || now_() - lastLine_ >= std::chrono::minutes(1);
}

void CsvTable::say(const std::string& reason) {
    sayProblem(messages_, kindOf(kind_).program, fileName_, reason);
    lineSaid_ = true;
    lastLine_ = now_();
    notSaid_ = 0;
}

bool CsvTable::close(std::string* problem) {
    if (file_ < 0) {
        return true;
    }
    const bool closed = file_ == STDOUT_FILENO || ::close(file_) == 0;
    if (!closed) {
        writeError_ = errno;
        ++notWritten_;
    }
    file_ = -1;
    if (notWritten_ > 0) {
        *problem = std::string(std::strerror(writeError_)) + "; " + rows(notWritten_) +
                   " not written in all";
        return false;
    }
    return true;
}
