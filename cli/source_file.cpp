/*
 * Reads a source named in a small file, for options that take it from there rather than from the
 * command line. readWhole loads the file through raw POSIX reads and stops once it passes 64 KiB.
 * readSourceFile keeps the single line left after trimming blanks and skipping blank and # lines.
 * The two option builders turn that outcome into a handler result: sourceFile stores one source,
 * and sourceFiles reuses sourceFile's handler for each occurrence and appends each source.
 */
#include "cli/source_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <sstream>

namespace cli {
namespace {

// Far more than any URI; a larger file is not a source file.
constexpr std::size_t kLargestFile = 64 * 1024;

constexpr const char* kBlanks = " \t\r";

std::string withoutBlanksAround(const std::string& line) {
    const std::size_t first = line.find_first_not_of(kBlanks);
    if (first == std::string::npos) {
        return {};
    }
    return line.substr(first, line.find_last_not_of(kBlanks) - first + 1);
}

// A pipe is read as well, so that `--source-file <(pass show camera)` keeps
// the password off the disk too.
bool readWhole(const std::string& path, std::string* content, std::string* problem) {
    const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (file < 0) {
        *problem = std::strerror(errno);
        return false;
    }
    char buffer[4096];
    ssize_t got;
    while ((got = ::read(file, buffer, sizeof buffer)) != 0) {
        // An interrupted read is retried rather than taken as an error.
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            *problem = std::strerror(errno);
            break;
        }
        content->append(buffer, static_cast<std::size_t>(got));
        // The check follows the append, so reading stops once the content passes the limit by up
        // to one buffer. The problem this sets makes the return value false.
        if (content->size() > kLargestFile) {
            *problem = "larger than " + std::to_string(kLargestFile / 1024) +
                       " KiB; it should hold one source";
            break;
        }
    }
    ::close(file);
    return problem->empty();
}

std::string optionProblem(const std::string& path, const std::string& problem) {
    return "--source-file: " + path + ": " + problem;
}

}  // namespace

SourceFileReading readSourceFile(const std::string& path) {
    SourceFileReading reading;
    std::string content;
    if (!readWhole(path, &content, &reading.problem)) {
        return reading;
    }
    std::istringstream lines(content);
    for (std::string line; std::getline(lines, line);) {
        line = withoutBlanksAround(line);
        if (line.empty() || line[0] == '#') {
            continue;
        }
        if (!reading.source.empty()) {
            // The first source is cleared as well, so a caller never takes one of two lines as the
            // answer.
            reading.source.clear();
            reading.problem = "names more than one source";
            return reading;
        }
        reading.source = line;
    }
    return reading;
}

Option sourceFile(std::string* target) {
    return {"source-file", true, [target](const char* path) {
                SourceFileReading reading = readSourceFile(path);
                if (reading.problem.empty() && reading.source.empty()) {
                    reading.problem = "names no source";
                }
                if (!reading.problem.empty()) {
                    return optionProblem(path, reading.problem);
                }
                *target = std::move(reading.source);
                return std::string();
            }};
}

Option sourceFiles(std::vector<std::string>* targets) {
    return {"source-file", true, [targets](const char* path) {
                std::string source;
                // The single-source option's handler is reused through take, so both options share
                // its checks and wording; the source is appended only when no problem comes back.
                const std::string problem = sourceFile(&source).take(path);
                if (problem.empty()) {
                    targets->push_back(std::move(source));
                }
                return problem;
            }};
}

}  // namespace cli
