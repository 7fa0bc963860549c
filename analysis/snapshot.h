#pragma once

constexpr int kSaveCooldownPaints = 20;
constexpr int kNameCapacity = 256;
// Names one snapshot may find taken before it is given up, so that a folder
// full of them cannot hold up a tick.
constexpr int kNameTriesPerSnapshot = 10;

extern int saveRequested;
extern int imageNumber;
extern int saveCooldown;
extern char saveFolder[kNameCapacity];
extern char fileName[kNameCapacity];

// Clears saveFolder and fills it with the working directory; leaves it empty
// when the directory does not fit.
void fillSaveFolder();
// Moves imageNumber past the highest snapshot number already in the working
// folder, so that no earlier snapshot is written over; it never goes back.
void numberPastExistingSnapshots();

void requestSave();
// Called once per analysis paint with the paint's measured total.
void evaluateTrigger(int totalVariation, int threshold);
// Takes up a pending request: composes the next snapshot name into fileName,
// uses up its number and returns it; nullptr when nothing is due.
const char* takePendingSave();
// After the save under fileName found the name taken (another program saving
// into the folder): moves the numbering past the snapshots there now,
// composes the next name into fileName and uses up its number. nullptr once
// the snapshot has found kNameTriesPerSnapshot names taken.
const char* takeNameAfterTaken();
