#pragma once

// Keeps brelk-watch's snapshots within what the disk may hold: at most so
// many, at most so many bytes, and enough space left free on the folder's
// file system. The oldest of its own snapshots, the lowest numbers, go
// first; no other file of the folder is ever touched. Removing runs on a
// thread of its own, so that a slow disk never holds up the tick.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "watch/retention_limits.h"

class SnapshotRetention {
  public:
    using Clock = std::chrono::steady_clock;

    // `folder` as SnapshotFolder takes it (empty: the working folder); its
    // lines go to `messages`.
    SnapshotRetention(const std::string& folder, const RetentionLimits& limits,
                      std::FILE* messages);
    SnapshotRetention(const SnapshotRetention&) = delete;
    SnapshotRetention& operator=(const SnapshotRetention&) = delete;
    ~SnapshotRetention();

    // Lists the snapshots already in the folder, the one look at all of it,
    // keeps the limits once and goes on keeping them in the background.
    // False, with `problem`, when the folder cannot be read.
    bool start(std::string* problem);

    // A snapshot just written under `fileName`; the limits are kept again
    // in the background.
    void written(const std::string& fileName);

    // False while the free space is below its floor and no snapshot of its
    // own is left to remove but the newest: then the snapshot is not saved,
    // which one line a minute says.
    bool maySave(Clock::time_point now);

  private:
    struct Snapshot {
        // What it takes on the disk, as du counts it.
        std::uint64_t bytes;
    };

    void run();
    void keepLimits();
    void add(const std::string& name);
    // What the oldest took; 0 when none is left but the newest.
    std::uint64_t removeOldest();
    void sayHeld();

    std::string folderName_;
    RetentionLimits limits_;
    std::FILE* messages_;
    int folder_ = -1;

    // The thread's own: every snapshot of the folder by its number.
    std::map<int, Snapshot> snapshots_;
    std::uint64_t bytes_ = 0;

    std::mutex lock_;
    std::condition_variable wake_;
    std::vector<std::string> written_;
    bool stop_ = false;
    std::thread thread_;

    // For the tick: whether saving waits for space, and the figures to say.
    std::atomic<bool> savingHeld_{false};
    std::atomic<std::uint64_t> freeBytes_{0};
    std::atomic<std::uint64_t> floorBytes_{0};
    // The tick's own: when the last line on a held save was given.
    bool heldSaid_ = false;
    Clock::time_point heldLine_;
    long heldBack_ = 0;
};
