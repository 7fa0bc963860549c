#pragma once

// The table of snapshots: one row each, comma-separated with a header row.

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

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

    // "-" is standard output. False, with `problem`, when the file cannot be
    // made; the header row is written at once.
    bool open(const std::string& fileName, std::string* problem);
    void write(const SnapshotRow& row);
    // Writes out what is buffered; false, with `problem`, when any write of
    // the table failed.
    bool close(std::string* problem);
    const std::string& fileName() const { return fileName_; }

  private:
    std::FILE* file_ = nullptr;
    std::string fileName_;
};
