#include "analysis/snapshot.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "analysis/snapshot_numbers.h"

int saveRequested = 0;
int imageNumber = 1;
int saveCooldown = 0;
char saveFolder[kNameCapacity];
char fileName[kNameCapacity];

namespace {

int namesTakenThisSnapshot = 0;

bool fits(int written) {
    return written >= 0 && written < kNameCapacity;
}

void composeFileName(int number) {
    if (saveFolder[0] != '\0' &&
        fits(std::snprintf(fileName, kNameCapacity, "%s/xx%d.jpg", saveFolder, number))) {
        return;
    }
    // The program never changes its working directory, so a relative name
    // still lands in the folder it was started in.
    std::snprintf(fileName, kNameCapacity, "xx%d.jpg", number);
}

const char* takeNumber() {
    composeFileName(imageNumber);
    ++imageNumber;
    return fileName;
}

}  // namespace

void fillSaveFolder() {
    std::memset(saveFolder, 0, kNameCapacity);
    if (getcwd(saveFolder, kNameCapacity) == nullptr) {
        std::memset(saveFolder, 0, kNameCapacity);
    }
}

void numberPastExistingSnapshots() {
    // With the largest number taken there is none past it; the numbering
    // stays, and the saves find free names below it or give up.
    // "." rather than saveFolder: the program never leaves its working folder,
    // so "." stays the folder it was started in, also once that is renamed.
    const std::optional<int> next =
        nextSnapshotNumber(namesInFolder(".").value_or(std::vector<std::string>{}));
    if (next) {
        imageNumber = std::max(imageNumber, *next);
    }
}

void requestSave() {
    saveRequested = 1;
}

void evaluateTrigger(int totalVariation, int threshold) {
    if (saveCooldown > 0) {
        --saveCooldown;
        if (saveCooldown > 0) {
            return;
        }
    }
    if (totalVariation > threshold) {
        saveRequested = 1;
        saveCooldown = kSaveCooldownPaints;
    }
}

const char* takePendingSave() {
    if (saveRequested == 0) {
        return nullptr;
    }
    saveRequested = 0;
    namesTakenThisSnapshot = 0;
    return takeNumber();
}

const char* takeNameAfterTaken() {
    if (++namesTakenThisSnapshot >= kNameTriesPerSnapshot) {
        return nullptr;
    }
    numberPastExistingSnapshots();
    return takeNumber();
}
