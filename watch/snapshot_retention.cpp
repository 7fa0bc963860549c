#include "watch/snapshot_retention.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "analysis/snapshot_numbers.h"
#include "messages/problem_line.h"

namespace {

constexpr char kProgram[] = "brelk-watch";

// Space freed by others is noticed this soon while saving waits for it.
constexpr std::chrono::seconds kFreeSpaceLook{1};
constexpr std::chrono::minutes kHeldLineInterval{1};

std::string snapshotName(int number) {
    return "xx" + std::to_string(number) + ".jpg";
}

std::string baseName(const std::string& fileName) {
    const std::size_t slash = fileName.rfind('/');
    return slash == std::string::npos ? fileName : fileName.substr(slash + 1);
}

// In MiB, as the sizes on the command line count; tenths on a small disk.
std::string megabytes(std::uint64_t bytes) {
    constexpr std::uint64_t kMiB = 1 << 20;
    if (bytes >= 10 * kMiB) {
        return std::to_string((bytes + kMiB / 2) / kMiB) + " MB";
    }
    const std::uint64_t tenths = (bytes * 10 + kMiB / 2) / kMiB;
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " MB";
}

struct FreeSpace {
    std::uint64_t free;
    std::uint64_t floor;
};

// What an unprivileged writer may still use, as df shows it.
bool freeSpaceOf(int folder, const FreeSpaceFloor& floor, FreeSpace* space) {
    struct statvfs system {};
    if (::fstatvfs(folder, &system) != 0) {
        return false;
    }
    const std::uint64_t unit = system.f_frsize;
    space->free = static_cast<std::uint64_t>(system.f_bavail) * unit;
    space->floor = floor.inPercent
                       ? static_cast<std::uint64_t>(system.f_blocks) * unit / 100 * floor.amount
                       : floor.amount;
    return true;
}

}  // namespace

SnapshotRetention::SnapshotRetention(const std::string& folder, const RetentionLimits& limits,
                                     std::FILE* messages)
    : folderName_(folder.empty() ? "." : folder), limits_(limits), messages_(messages) {}

SnapshotRetention::~SnapshotRetention() {
    if (thread_.joinable()) {
        {
            const std::lock_guard<std::mutex> guard(lock_);
            stop_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }
    if (folder_ >= 0) {
        ::close(folder_);
    }
}

bool SnapshotRetention::start(std::string* problem) {
    folder_ = ::open(folderName_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* listing = folder_ < 0 ? nullptr : ::fdopendir(::dup(folder_));
    if (listing == nullptr) {
        *problem = std::strerror(errno);
        return false;
    }
    while (const dirent* entry = ::readdir(listing)) {
        add(entry->d_name);
    }
    ::closedir(listing);
    // Before the first snapshot can fall due, so that a disk found full
    // holds it back.
    keepLimits();
    thread_ = std::thread([this] { run(); });
    return true;
}

void SnapshotRetention::written(const std::string& fileName) {
    {
        const std::lock_guard<std::mutex> guard(lock_);
        written_.push_back(baseName(fileName));
    }
    wake_.notify_one();
}

bool SnapshotRetention::maySave(Clock::time_point now) {
    if (!savingHeld_.load()) {
        if (heldSaid_) {
            sayProblem(messages_, kProgram, folderName_,
                       heldBack_ > 0 ? "saving again (" + std::to_string(heldBack_) +
                                           " more not saved before)"
                                     : std::string("saving again"));
        }
        heldSaid_ = false;
        heldBack_ = 0;
        return true;
    }
    if (heldSaid_ && now - heldLine_ < kHeldLineInterval) {
        ++heldBack_;
        return false;
    }
    heldSaid_ = true;
    heldLine_ = now;
    sayHeld();
    return false;
}

void SnapshotRetention::sayHeld() {
    std::string reason = megabytes(freeBytes_.load()) + " free, less than the " +
                         megabytes(floorBytes_.load()) +
                         " to keep free, and no older snapshot left to remove: snapshot not saved";
    if (heldBack_ > 0) {
        reason += " (" + std::to_string(heldBack_) + " more not saved before it)";
        heldBack_ = 0;
    }
    sayProblem(messages_, kProgram, folderName_, reason);
}

// Snapshots written before the stop are still counted and the limits kept,
// so that a run ends within them.
void SnapshotRetention::run() {
    std::unique_lock<std::mutex> guard(lock_);
    for (;;) {
        const auto due = [this] { return stop_ || !written_.empty(); };
        if (savingHeld_.load()) {
            wake_.wait_for(guard, kFreeSpaceLook, due);
        } else {
            wake_.wait(guard, due);
        }
        std::vector<std::string> written;
        written.swap(written_);
        const bool stopping = stop_;
        guard.unlock();
        for (const std::string& name : written) {
            add(name);
        }
        keepLimits();
        guard.lock();
        if (stopping && written_.empty()) {
            return;
        }
    }
}

void SnapshotRetention::add(const std::string& name) {
    const std::optional<int> number = writtenSnapshotNumber(name);
    struct stat status {};
    // A link or a folder of such a name is not a snapshot it wrote.
    if (!number || snapshots_.count(*number) != 0 ||
        ::fstatat(folder_, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(status.st_mode)) {
        return;
    }
    const std::uint64_t bytes = static_cast<std::uint64_t>(status.st_blocks) * 512;
    snapshots_[*number] = {bytes};
    bytes_ += bytes;
}

void SnapshotRetention::keepLimits() {
    while (limits_.keepCount > 0 && static_cast<long>(snapshots_.size()) > limits_.keepCount) {
        removeOldest();
    }
    while (limits_.keepBytes > 0 && bytes_ > limits_.keepBytes && removeOldest() > 0) {
    }
    FreeSpace space{};
    if (limits_.minFree.amount == 0 || !freeSpaceOf(folder_, limits_.minFree, &space)) {
        savingHeld_ = false;
        return;
    }
    // Counted from what the removed files took, not looked at again: a file
    // system that frees its blocks later would otherwise lose every snapshot
    // at once. The next round looks again.
    while (space.free < space.floor) {
        const std::uint64_t bytes = removeOldest();
        if (bytes == 0) {
            break;
        }
        space.free += bytes;
    }
    freeBytes_ = space.free;
    floorBytes_ = space.floor;
    savingHeld_ = space.free < space.floor;
}

std::uint64_t SnapshotRetention::removeOldest() {
    if (snapshots_.size() <= 1) {
        return 0;
    }
    const auto oldest = snapshots_.begin();
    const std::string name = snapshotName(oldest->first);
    if (::unlinkat(folder_, name.c_str(), 0) != 0 && errno != ENOENT) {
        sayProblem(messages_, kProgram, folderName_ + "/" + name,
                   std::string("cannot remove: ") + std::strerror(errno));
    }
    const std::uint64_t bytes = oldest->second.bytes;
    bytes_ -= bytes;
    snapshots_.erase(oldest);
    // A snapshot that took no block still counts as one removed.
    return bytes > 0 ? bytes : 1;
}
