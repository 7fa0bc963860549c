/*
 * Holds the snapshot state that ticks and paints share. A paint's trigger sets saveRequested and a
 * cooldown; the next tick's takePendingSave turns the request into a numbered name;
 * saveUnderFreeName writes it. When that name is taken, the numbering moves past the files now in
 * the folder. Numbers only rise, and once kLargestSnapshotNumber has been given out,
 * lastNumberUsed stops every later name.
 */
#include "analysis/snapshot.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "analysis/snapshot_numbers.h"

int saveRequested = 0;
int imageNumber = 1;
int saveCooldown = 0;
char saveFolder[kNameCapacity];
char fileName[kNameCapacity];
bool lastNumberUsed = false;

const char kNoNumberLeft[] =
    "no snapshot number left after xx2147483647.jpg: no more snapshots are taken";

namespace {

// The longest name composed in a folder: "/xx", ten digits, ".jpg".
constexpr std::size_t kLongestSnapshotName = 17;

std::optional<TriggerValues> pendingTrigger;
// The folder the numbering looks at. The live program never leaves its
// working folder, so "." stays the folder it was started in, also once
// that is renamed.
std::string numberedFolder = ".";

bool fits(int written) {
    return written >= 0 && written < kNameCapacity;
}

// Uses "folder/xxN.jpg" when a folder is set and the result fits into kNameCapacity. Otherwise it
// falls back to the relative "xxN.jpg", which is at most 16 characters.
void composeFileName(int number) {
    if (saveFolder[0] != '\0' &&
        fits(std::snprintf(fileName, kNameCapacity, "%s/xx%d.jpg", saveFolder, number))) {
        return;
    }
    // The program never changes its working directory, so a relative name
    // still lands in the folder it was started in.
    std::snprintf(fileName, kNameCapacity, "xx%d.jpg", number);
}

// nullptr when there is no number left.
const char* takeNumber() {
    if (lastNumberUsed) {
        return nullptr;
    }
    composeFileName(imageNumber);
    // The number is used up before anyone knows whether the write succeeds. At INT_MAX the flag is
    // set instead of incrementing, so imageNumber never overflows.
    if (imageNumber == kLargestSnapshotNumber) {
        lastNumberUsed = true;
    } else {
        ++imageNumber;
    }
    return fileName;
}

TriggerValues measuredValues(int totalVariation) {
    TriggerValues values{totalVariation, {}};
    std::copy(std::begin(zoneSums), std::end(zoneSums), std::begin(values.zones));
    return values;
}

}  // namespace

void fillSaveFolder() {
    std::memset(saveFolder, 0, kNameCapacity);
    if (getcwd(saveFolder, kNameCapacity) == nullptr) {
        std::memset(saveFolder, 0, kNameCapacity);
    }
    numberedFolder = ".";
}

bool chooseSaveFolder(const std::string& folder) {
    std::memset(saveFolder, 0, kNameCapacity);
    // Refuses a folder whose longest name would not fit with its terminator. A 239-character
    // folder gives 239 + 17 = 256 and is refused; 238 gives a 255-character name, which still
    // fits.
    if (folder.size() + kLongestSnapshotName >= kNameCapacity) {
        return false;
    }
    folder.copy(saveFolder, folder.size());
    numberedFolder = folder.empty() ? "." : folder;
    return true;
}

Numbering numberPastExistingSnapshots() {
    const std::optional<std::vector<std::string>> names = namesInFolder(numberedFolder.c_str());
    if (!names) {
        return Numbering::FolderUnreadable;
    }
    const std::optional<int> next = nextSnapshotNumber(*names);
    if (!next) {
        lastNumberUsed = true;
        return Numbering::NoNumberLeft;
    }
    // max keeps the numbering from going back when the folder holds fewer snapshots than have been
    // taken already. An earlier use of the last number still reports NoNumberLeft.
    imageNumber = std::max(imageNumber, *next);
    return lastNumberUsed ? Numbering::NoNumberLeft : Numbering::Ready;
}

void requestSave() {
    saveRequested = 1;
}

void evaluateTrigger(int totalVariation, int threshold) {
    // Counts paints down. With 20 set at a trigger, the next 19 paints return early, and the 20th,
    // which brings the count to 0, may trigger again.
    if (saveCooldown > 0) {
        --saveCooldown;
        if (saveCooldown > 0) {
            return;
        }
    }
    if (totalVariation > threshold) {
        saveRequested = 1;
        saveCooldown = kSaveCooldownPaints;
        pendingTrigger = measuredValues(totalVariation);
    }
}

// The request is cleared before a number is taken, so it is taken up only once. Its measurement
// goes with it and is reset, so a later button request carries none.
DueSnapshot takePendingSave() {
    if (saveRequested == 0) {
        return {};
    }
    saveRequested = 0;
    DueSnapshot due;
    due.trigger = pendingTrigger;
    pendingTrigger.reset();
    due.fileName = takeNumber();
    due.noNumberLeft = due.fileName == nullptr;
    return due;
}

void startNumbering() {
    imageNumber = 1;
    lastNumberUsed = false;
    std::memset(saveFolder, 0, sizeof saveFolder);
    std::memset(fileName, 0, sizeof fileName);
    numberedFolder = ".";
}

void forgetPendingSave() {
    saveRequested = 0;
    saveCooldown = 0;
    pendingTrigger.reset();
}

std::string SaveOutcome::reason() const {
    if (noNumberLeft) {
        return kNoNumberLeft;
    }
    if (error == std::errc::file_exists) {
        return "name taken by another file, as were the names tried before it";
    }
    if (error == std::errc::value_too_large) {
        return "picture too large for a snapshot file";
    }
    if (error == std::errc::no_message_available) {
        return "no picture to save yet";
    }
    return error.message();
}

SaveOutcome saveUnderFreeName(const DueSnapshot& due, const SnapshotWriter& write) {
    SaveOutcome outcome;
    if (due.fileName == nullptr) {
        outcome.noNumberLeft = due.noNumberLeft;
        return outcome;
    }
    const char* name = due.fileName;
    // After each taken name the folder is rescanned before a new number is taken. The first write
    // counts as a try. An unreadable folder ends the loop with file_exists left as the error.
    for (int tries = 1;; ++tries) {
        outcome.fileName = name;
        outcome.error = write(name);
        if (outcome.error != std::errc::file_exists || tries == kNameTriesPerSnapshot) {
            return outcome;
        }
        if (numberPastExistingSnapshots() == Numbering::FolderUnreadable) {
            return outcome;
        }
        name = takeNumber();
        if (name == nullptr) {
            outcome.noNumberLeft = true;
            return outcome;
        }
    }
}
