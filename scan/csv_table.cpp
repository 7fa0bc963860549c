#include "scan/csv_table.h"

#include <cerrno>
#include <cstring>

namespace {

// A field with a comma, a quote or a line break goes in quotes, its quotes
// doubled.
void writeField(std::FILE* file, const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) {
        std::fputs(text.c_str(), file);
        return;
    }
    std::fputc('"', file);
    for (char character : text) {
        if (character == '"') {
            std::fputc('"', file);
        }
        std::fputc(character, file);
    }
    std::fputc('"', file);
}

}  // namespace

CsvTable::~CsvTable() {
    std::string ignored;
    close(&ignored);
}

bool CsvTable::open(const std::string& fileName, std::string* problem) {
    fileName_ = fileName;
    const bool watch = kind_ == CsvKind::Watch;
    file_ = fileName == "-" ? stdout : std::fopen(fileName.c_str(), watch ? "ae" : "we");
    if (file_ == nullptr) {
        *problem = std::strerror(errno);
        return false;
    }
    if (fileName != "-" && std::ftell(file_) > 0) {
        return true;
    }
    std::fputs(watch ? "time,source,snapshot,frame,seconds,variation"
                     : "recording,snapshot,frame,seconds,variation",
               file_);
    for (int zone = 0; zone < kZoneCount; ++zone) {
        std::fprintf(file_, ",zone%d", zone);
    }
    std::fputc('\n', file_);
    return true;
}

void CsvTable::write(const SnapshotRow& row) {
    if (kind_ == CsvKind::Watch) {
        std::fputs(row.time.c_str(), file_);
        std::fputc(',', file_);
    }
    writeField(file_, row.recording);
    std::fputc(',', file_);
    writeField(file_, row.snapshot);
    std::fprintf(file_, ",%ld,", row.frame);
    if (row.seconds) {
        std::fprintf(file_, "%.3f", *row.seconds);
    }
    std::fprintf(file_, ",%d", static_cast<int>(row.variation));
    for (std::int32_t zone : row.zones) {
        std::fprintf(file_, ",%d", static_cast<int>(zone));
    }
    std::fputc('\n', file_);
    std::fflush(file_);
}

bool CsvTable::close(std::string* problem) {
    if (file_ == nullptr) {
        return true;
    }
    const bool written = std::fflush(file_) == 0 && std::ferror(file_) == 0;
    const int writeError = errno;
    const bool closed = file_ == stdout || std::fclose(file_) == 0;
    file_ = nullptr;
    if (!written || !closed) {
        *problem = std::strerror(written ? errno : writeError);
        return false;
    }
    return true;
}
