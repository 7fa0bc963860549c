#pragma once

// Files that appear whole under their name or not at all: the bytes are
// written first and named afterwards, and a name already there is never
// replaced. Plain C++ and POSIX.

#include <cstdint>
#include <string>
#include <system_error>
#include <vector>

namespace platform {

// Writes `bytes` as the new file `fileName`, taken relative to the folder
// open as `folder` (AT_FDCWD: the working folder). std::errc::file_exists
// when the name is taken, also by a file that appears meanwhile. The bytes
// go to an unnamed file in the target's folder, which is linked to its name
// once it is whole, so that nothing is left of it whenever the process ends;
// on a file system without unnamed files, through a named temporary file
// beside it. The leftovers of ended processes are removed from the folder
// before the first file into it, and before each one through a named
// temporary file.
std::error_code writeNewFile(int folder, const char* fileName,
                             const std::vector<std::uint8_t>& bytes);

// The way for file systems without unnamed files, by itself.
std::error_code writeNewFileThroughNamedTemporary(int folder, const char* fileName,
                                                  const std::vector<std::uint8_t>& bytes);

// The temporary file's name for `fileName`: it names this machine and the
// process, so that the leftovers of an ended process are told apart from
// the files of a process that still writes, also in a folder that several
// machines share.
std::string temporaryNameFor(const std::string& fileName, long process, unsigned save);

// Removes the temporary files that ended processes of this machine left in
// `directory`, taken relative to `folder`.
void removeLeftoverTemporaryFiles(int folder, const char* directory);

}  // namespace platform
