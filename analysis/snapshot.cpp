#include "analysis/snapshot.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>

int saveRequested = 0;
int imageNumber = 1;
int saveCooldown = 0;
char saveFolder[kNameCapacity];
char fileName[kNameCapacity];

namespace {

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

}  // namespace

void fillSaveFolder() {
    std::memset(saveFolder, 0, kNameCapacity);
    if (getcwd(saveFolder, kNameCapacity) == nullptr) {
        std::memset(saveFolder, 0, kNameCapacity);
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
    composeFileName(imageNumber);
    ++imageNumber;
    saveRequested = 0;
    return fileName;
}
