#pragma once

// A file system of its own size for a test of a full or nearly full disk:
// a tmpfs mounted over a folder, which only root may do.

#include <cstdint>
#include <string>

class SmallFileSystem {
  public:
    // Mounts `bytes` of tmpfs over `folder`, which must exist.
    SmallFileSystem(const std::string& folder, std::uint64_t bytes);
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;
    ~SmallFileSystem();

    // False where this process may not mount (not root, or in a container
    // without the capability): the test is then skipped.
    bool mounted() const { return mounted_; }

  private:
    std::string folder_;
    bool mounted_ = false;
};

// Writes a file of `bytes` bytes.
void writeFileOfSize(const std::string& path, std::uint64_t bytes);
