#pragma once

// Reading what a program or a test wrote, for comparing it.

#include <filesystem>
#include <string>
#include <vector>

// The whole file as it is, bytes and all; empty when it cannot be read.
std::string contentOf(const std::filesystem::path& file);

// The lines of a text, without their line ends.
std::vector<std::string> linesOf(const std::string& text);

// The parts of `text` between the separators, as a table's row or a
// topic's levels.
std::vector<std::string> partsOf(const std::string& text, char separator);
