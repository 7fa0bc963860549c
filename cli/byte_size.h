#pragma once

// Sizes in bytes as a command line gives them: whole digits, optionally
// followed by K, M, G or T (powers of 1024, as df and du count), so 512M or
// 2G.

#include <cstdint>
#include <optional>

#include "cli/command_line.h"

namespace cli {

// Empty for anything else, a size past 64 bits included.
std::optional<std::uint64_t> parseByteSize(const char* text);

// A size of at least one byte into `target`.
Option byteSize(const char* name, std::uint64_t* target);

}  // namespace cli
