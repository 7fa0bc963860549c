#include "platform/api/snapshot_format_choice.h"

#include "platform/camera/snapshot_format_choice.h"

namespace platform {
namespace {

SnapshotFormat& chosenFormat() {
    static SnapshotFormat format;
    return format;
}

}  // namespace

const SnapshotFormat& chosenSnapshotFormat() {
    return chosenFormat();
}

}  // namespace platform

void useSnapshotFormat(const SnapshotFormat& format) {
    platform::chosenFormat() = format;
}
