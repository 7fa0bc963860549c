#pragma once

// The page's own files, built into the program.

#include <string_view>

namespace web {

struct PageFile {
    std::string_view path;
    std::string_view contentType;
    std::string_view content;
};

// nullptr for any other path.
const PageFile* pageFile(std::string_view path);

}  // namespace web
