#pragma once

// The table of snapshots: one row each, comma-separated with a header row.
// Each row reaches the file whole, in one write, so that a program ended at
// any moment leaves whole rows only. The file is written at its end only
// (O_APPEND), so that two programs on one table add to it side by side and
// a table emptied under the program (log rotation's copytruncate) starts
// again at its beginning, with its header.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "analysis/band.h"

struct SnapshotRow {
    // A watch's rows only: when the frame came, ISO 8601 local time.
    const std::string& time;
    // The recording or the watched source.
    const std::string& recording;
    // Empty when no picture was saved.
    const std::string& snapshot;
    long frame;
    std::optional<double> seconds;
    // The measurement that asked for the snapshot.
    std::int32_t variation;
    const std::int32_t (&zones)[kZoneCount];
};

// A scan's table names the recording of each row and replaces the table of
// an earlier scan; a watch's table runs on over many starts of the watch and
// gives each row its local time.
enum class CsvKind { Scan, Watch };

class CsvTable {
  public:
    using Clock = std::chrono::steady_clock;
    using Now = Clock::time_point (*)();

    // A row that cannot be written is said on `messages` at once.
    explicit CsvTable(CsvKind kind = CsvKind::Scan, std::FILE* messages = stderr,
                      Now now = Clock::now);
    CsvTable(const CsvTable&) = delete;
    CsvTable& operator=(const CsvTable&) = delete;
    ~CsvTable();

    // "-" is standard output. The file must not be one of `recordings`, nor
    // a symbolic link, nor anything but a table this kind of program wrote
    // before, which a scan replaces and a watch adds to; an empty file, or
    // one that holds only NUL bytes before anything else (what copytruncate
    // leaves under a writer that kept its place), is taken as a new table.
    // False, with `problem`, when it is refused or cannot be made; a new
    // table gets its header row at once.
    bool open(const std::string& fileName, const std::vector<std::string>& recordings,
              std::string* problem);
    // A row that cannot be written (a full disk, a file-size limit, a closed
    // pipe) is said at once, at most one line a minute with the count of
    // those not said; each later row is tried again, and the first one that
    // is written starts on a line of its own after any row cut short.
    void write(const SnapshotRow& row);
    // False, with `problem`, when any row of the table was not written.
    bool close(std::string* problem);
    const std::string& fileName() const { return fileName_; }

  private:
    // Whether all of `line` was written.
    bool append(const std::string& line);
    void tellFailure(bool written);
    bool maySay() const;
    void say(const std::string& reason);

    CsvKind kind_;
    std::FILE* messages_;
    Now now_;
    int file_ = -1;
    std::string fileName_;
    bool headerOwed_ = false;
    // Part of a line is in the file without its end.
    bool cutShort_ = false;
    int writeError_ = 0;
    long notWritten_ = 0;
    // Rows not written since the last line said, whether writing failed at
    // the last try, and whether that it works again is still to be said.
    long notSaid_ = 0;
    bool failing_ = false;
    bool writtenAgainOwed_ = false;
    bool lineSaid_ = false;
    Clock::time_point lastLine_;
};
