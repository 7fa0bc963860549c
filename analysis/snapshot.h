#pragma once

#include <climits>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <system_error>

#include "analysis/band.h"

constexpr int kSaveCooldownPaints = 20;
constexpr int kNameCapacity = 256;
// Names one snapshot may find taken before it is given up, so that a folder
// full of them cannot hold up a tick.
constexpr int kNameTriesPerSnapshot = 10;
// imageNumber never passes it: once a snapshot has had it, no snapshot is
// taken any more.
constexpr int kLargestSnapshotNumber = INT_MAX;

extern int saveRequested;
extern int imageNumber;
extern int saveCooldown;
extern char saveFolder[kNameCapacity];
extern char fileName[kNameCapacity];
// Set once a snapshot has had kLargestSnapshotNumber, or the folder holds
// one of that number: there is no number left.
extern bool lastNumberUsed;

// Said, once, when there is no number left.
extern const char kNoNumberLeft[];

// The measurement that asked for a snapshot: the paint's total and the zone
// sums beside it.
struct TriggerValues {
    std::int32_t total;
    std::int32_t zones[kZoneCount];
};

// What a tick takes up.
struct DueSnapshot {
    // The name composed for it, its number used up; nullptr when none is due.
    const char* fileName = nullptr;
    // The measurement whose trigger asked for it; empty when the save button
    // alone did.
    std::optional<TriggerValues> trigger;
    // A snapshot was asked for, but there is no number left for it.
    bool noNumberLeft = false;

    explicit operator bool() const { return fileName != nullptr || noNumberLeft; }
};

// Clears saveFolder and fills it with the working directory; leaves it empty
// when the directory does not fit. The numbering then looks at the working
// folder.
void fillSaveFolder();
// For a program told where to save: snapshots are named in `folder` (empty:
// the working folder, with relative names) and the numbering looks at it.
// False, with saveFolder left empty, when its snapshot names would not fit
// into fileName.
bool chooseSaveFolder(const std::string& folder);

enum class Numbering { Ready, NoNumberLeft, FolderUnreadable };
// Moves imageNumber past the highest snapshot number already in the save
// folder, so that no earlier snapshot is written over; it never goes back.
// FolderUnreadable leaves the numbering as it was, with errno telling why.
Numbering numberPastExistingSnapshots();

void requestSave();
// Called once per analysis paint with the paint's measured total; a request
// it makes keeps that total and the zone sums measureBand() left beside it.
void evaluateTrigger(int totalVariation, int threshold);
// Takes up a pending request: composes the next snapshot name into fileName
// and uses up its number. Nothing is due when no request is pending.
DueSnapshot takePendingSave();
// The numbering as at a program's start: the next snapshot is number 1, no
// save folder is chosen and the working folder is numbered.
void startNumbering();
// Forgets a pending request and its measurement and ends the cooldown, as
// at start; the numbering goes on.
void forgetPendingSave();

// Writes one snapshot under `fileName`; std::errc::file_exists when that
// name is taken, a file of it left as it was.
using SnapshotWriter = std::function<std::error_code(const char* fileName)>;

struct SaveOutcome {
    // The name the snapshot was written under, or the last one tried.
    std::string fileName;
    // Empty when written.
    std::error_code error;
    // The snapshot got no name at all, or found every name up to the largest
    // taken.
    bool noNumberLeft = false;

    bool written() const { return !error && !noNumberLeft; }
    // Why it was not written, in a user's words. Writers give
    // std::errc::value_too_large for a picture larger than its file can
    // hold and std::errc::no_message_available when there is no picture.
    std::string reason() const;
};

// Saves a due snapshot through `write`. Where its name is taken (another
// program saving into the folder), the numbering moves past the snapshots
// there now and the next free name is tried, at most kNameTriesPerSnapshot
// names for one snapshot; every name tried is used up.
SaveOutcome saveUnderFreeName(const DueSnapshot& due, const SnapshotWriter& write);
