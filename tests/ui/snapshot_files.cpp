/*
 * Inspects what a run leaves in a folder. isCompleteBitmap takes the "BM" mark and the declared
 * size from the first six bytes and checks that size against the file's own size. Only then does
 * it decode the picture with Qt and require at least the frame's width and height.
 * leftoverTemporaryFiles counts every entry whose name is not xx….jpg.
 */
#include "snapshot_files.h"

#include <QImage>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "analysis/frame_store.h"

bool isCompleteBitmap(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char header[6] = {};
    if (!in.read(reinterpret_cast<char*>(header), sizeof header) || header[0] != 'B' ||
        header[1] != 'M') {
        return false;
    }
    const std::uintmax_t declaredSize =
        header[2] | header[3] << 8 | header[4] << 16 | static_cast<std::uintmax_t>(header[5]) << 24;
    if (declaredSize != std::filesystem::file_size(file)) {
        return false;
    }
    const QImage picture(QString::fromStdString(file), "BMP");
    return !picture.isNull() && picture.width() >= kFrameWidth && picture.height() >= kFrameHeight;
}

int leftoverTemporaryFiles(const std::string& folder) {
    int leftovers = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        const bool snapshot = name.rfind("xx", 0) == 0 && entry.path().extension() == ".jpg";
        // Any other entry counts, whatever its name, folders included.
        leftovers += snapshot ? 0 : 1;
    }
    return leftovers;
}
