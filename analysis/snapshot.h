#pragma once

constexpr int kSaveCooldownPaints = 20;
constexpr int kNameCapacity = 256;

extern int saveRequested;
extern int imageNumber;
extern int saveCooldown;
extern char saveFolder[kNameCapacity];
extern char fileName[kNameCapacity];

// Clears saveFolder and fills it with the working directory; leaves it empty
// when the directory does not fit.
void fillSaveFolder();

void requestSave();
// Called once per analysis paint with the paint's measured total.
void evaluateTrigger(int totalVariation, int threshold);
// Takes up a pending request: composes the next snapshot name into fileName,
// uses up its number and returns it; nullptr when nothing is due.
const char* takePendingSave();
