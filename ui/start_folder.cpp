/*
 * Prepares --folder: makes the folder and moves the process into it, and makes a relative
 * recording path absolute so that the move does not lose it.
 */
#include "ui/start_folder.h"

#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "source/source_name.h"

std::string enterFolder(const std::string& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // chdir is tried only when making the folder gave no error; a folder that already exists is no
    // error.
    if (!error && ::chdir(folder.c_str()) != 0) {
        error.assign(errno, std::generic_category());
    }
    return error ? "--folder " + folder + ": " + error.message() : std::string();
}

std::string sourceFromAnyFolder(const std::string& source) {
    // A source with a scheme is left as it is; "clip.mp4" given from /tmp becomes "/tmp/clip.mp4",
    // and on error the text stays relative.
    if (source.empty() || !frame_source::schemeOf(source).empty()) {
        return source;
    }
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(source, error);
    return error ? source : absolute.string();
}
