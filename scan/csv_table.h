#pragma once

// The table of snapshots: one row each, comma-separated with a header row.
// Each row reaches the file whole, in one write, so that a program ended at
// any moment leaves whole rows only.

#include <cstdint>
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
    explicit CsvTable(CsvKind kind = CsvKind::Scan) : kind_(kind) {}
    CsvTable(const CsvTable&) = delete;
    CsvTable& operator=(const CsvTable&) = delete;
    ~CsvTable();

    // "-" is standard output. The file must not be one of `recordings`, nor
    // a symbolic link, nor anything but a table this kind of program wrote
    // before, which a scan replaces and a watch adds to. False, with
    // `problem`, when it is refused or cannot be made; a new table gets its
    // header row at once.
    bool open(const std::string& fileName, const std::vector<std::string>& recordings,
              std::string* problem);
    void write(const SnapshotRow& row);
    // False, with `problem`, when any write of the table failed.
    bool close(std::string* problem);
    const std::string& fileName() const { return fileName_; }

  private:
    void writeLine(const std::string& line);

    CsvKind kind_;
    int file_ = -1;
    std::string fileName_;
    int writeError_ = 0;
};
