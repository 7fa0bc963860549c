// Feeds odd working directories and large picture numbers to the snapshot
// naming and checks that every name stays inside its buffer and has one of
// the two forms the program writes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "analysis/snapshot.h"

namespace {

std::string expectedTail(int number) {
    return "xx" + std::to_string(number) + ".jpg";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < sizeof(std::uint32_t)) {
        return 0;
    }
    std::uint32_t rawNumber;
    std::memcpy(&rawNumber, data, sizeof rawNumber);
    // The number only grows by one per snapshot; the largest value it can
    // reach and still be increased is one below the signed maximum.
    const int number = static_cast<int>(rawNumber % 0x7FFFFFFFu);
    data += sizeof rawNumber;
    size -= sizeof rawNumber;

    std::memset(saveFolder, 0, sizeof saveFolder);
    std::memset(fileName, 0x7F, sizeof fileName);
    const std::size_t folderLength = std::strlen(
        std::string(reinterpret_cast<const char*>(data), size < 255 ? size : 255).c_str());
    std::memcpy(saveFolder, data, folderLength);

    imageNumber = number;
    requestSave();
    const char* name = takePendingSave().fileName;
    if (name != fileName || std::memchr(fileName, '\0', sizeof fileName) == nullptr ||
        imageNumber != number + 1 || saveRequested != 0) {
        __builtin_trap();
    }
    const std::string tail = expectedTail(number);
    const std::string full = std::string(saveFolder) + "/" + tail;
    const bool fullFits = folderLength > 0 && full.size() < sizeof fileName;
    if (std::string(fileName) != (fullFits ? full : tail)) {
        __builtin_trap();
    }
    return 0;
}
