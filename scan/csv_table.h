#pragma once

// The table of snapshots: one row each, comma-separated with a header row.
// Each row reaches the file whole, in one write, so that a scan ended at any
// moment leaves whole rows only.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "analysis/band.h"

struct SnapshotRow {
    const std::string& recording;
    // Empty when no picture was saved.
    const std::string& snapshot;
    long frame;
    std::optional<double> seconds;
    // The measurement that asked for the snapshot.
    std::int32_t variation;
    const std::int32_t (&zones)[kZoneCount];
};

class CsvTable {
  public:
    CsvTable() = default;
    CsvTable(const CsvTable&) = delete;
    CsvTable& operator=(const CsvTable&) = delete;
    ~CsvTable();

    // "-" is standard output. The file must not be one of `recordings`, nor
    // a symbolic link, nor anything but a table this program wrote before,
    // which is then replaced. False, with `problem`, when it is refused or
    // cannot be made; the header row is written at once.
    bool open(const std::string& fileName, const std::vector<std::string>& recordings,
              std::string* problem);
    void write(const SnapshotRow& row);
    // False, with `problem`, when any write of the table failed.
    bool close(std::string* problem);
    const std::string& fileName() const { return fileName_; }

  private:
    void writeLine(const std::string& line);

    int file_ = -1;
    std::string fileName_;
    int writeError_ = 0;
};
