/*
 * Mounts a tmpfs of the given size over a folder while the object lives, and unmounts it on
 * destruction only where the mount succeeded.
 */
#include "tests/support/small_file_system.h"

#include <sys/mount.h>

#include <fstream>

SmallFileSystem::SmallFileSystem(const std::string& folder, std::uint64_t bytes) : folder_(folder) {
    const std::string size = "size=" + std::to_string(bytes);
    mounted_ = ::mount("tmpfs", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, size.c_str()) == 0;
}

SmallFileSystem::~SmallFileSystem() {
    // MNT_DETACH unmounts even while files are still open in the folder.
    if (mounted_) {
        ::umount2(folder_.c_str(), MNT_DETACH);
    }
}

void writeFileOfSize(const std::string& path, std::uint64_t bytes) {
    // Builds the whole content in memory as bytes copies of 'x' before writing it.
    std::ofstream(path, std::ios::binary) << std::string(bytes, 'x');
}
