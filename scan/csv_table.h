#pragma once

// The table of snapshots: one row each, comma-separated with a header row.

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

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

// A scan's table names the recording of each row; a watch's table runs on
// over many starts of the watch and gives each row its local time.
enum class CsvKind { Scan, Watch };

class CsvTable {
  public:
    explicit CsvTable(CsvKind kind = CsvKind::Scan) : kind_(kind) {}
    CsvTable(const CsvTable&) = delete;
    CsvTable& operator=(const CsvTable&) = delete;
    ~CsvTable();

    // "-" is standard output. False, with `problem`, when the file cannot be
    // made. A scan's file is made anew; a watch's is added to. The header row
    // is written at once into a file that was empty.
    bool open(const std::string& fileName, std::string* problem);
    // Each row reaches the file whole before the call returns.
    void write(const SnapshotRow& row);
    // Writes out what is buffered; false, with `problem`, when any write of
    // the table failed.
    bool close(std::string* problem);
    const std::string& fileName() const { return fileName_; }

  private:
    CsvKind kind_;
    std::FILE* file_ = nullptr;
    std::string fileName_;
};
