/*
 * Reads files whole and splits text at a separator character, so that what a program wrote can be
 * compared with what a test expects.
 */
#include "tests/support/text_files.h"

#include <fstream>
#include <iterator>
#include <sstream>

std::string contentOf(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

std::vector<std::string> linesOf(const std::string& text) {
    return partsOf(text, '\n');
}

// getline drops a last empty part, so "a\nb\n" gives two lines, "a\n\nb" gives three with an empty
// middle one, and an empty text gives none.
std::vector<std::string> partsOf(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::istringstream stream(text);
    for (std::string part; std::getline(stream, part, separator);) {
        parts.push_back(part);
    }
    return parts;
}
