/*
 * Builds the command-line options that set a snapshot's picture format and JPEG quality. Each
 * option is a handler that writes into a SnapshotFormat the caller owns and returns an empty
 * string on success or a message for a bad value. jpegQuality also sets a caller's flag.
 * refuseQualityForBmp reads that flag after all options are taken, so the check sees the final
 * format whatever order --format and --quality came in.
 */
#include "cli/snapshot_format_options.h"

#include <cstring>
#include <string>

namespace cli {

Option pictureFormat(SnapshotFormat* format) {
    return {"format", true, [format](const char* value) {
                if (std::strcmp(value, "bmp") == 0) {
                    format->picture = PictureFormat::Bmp;
                } else if (std::strcmp(value, "jpeg") == 0 || std::strcmp(value, "jpg") == 0) {
                    format->picture = PictureFormat::Jpeg;
                } else {
                    // Matching is exact and case-sensitive, so a value such as "BMP" or "JPG" ends
                    // up here and is refused.
                    return std::string("--format: '") + value + "' is neither bmp nor jpeg";
                }
                return std::string();
            }};
}

Option jpegQuality(SnapshotFormat* format, bool* given) {
    return {"quality", true, [format, given](const char* value) {
                int quality = 0;
                if (!parseWholeNumber(value, &quality) || quality < kLowestJpegQuality ||
                    quality > kHighestJpegQuality) {
                    return std::string("--quality: '") + value + "' is not a whole number from " +
                           std::to_string(kLowestJpegQuality) + " to " +
                           std::to_string(kHighestJpegQuality);
                }
                format->quality = quality;
                *given = true;
                return std::string();
            }};
}

void refuseQualityForBmp(Reading* reading, const SnapshotFormat& format, bool qualityGiven) {
    if (reading->request == Request::Run && qualityGiven && format.picture == PictureFormat::Bmp) {
        refuseReading(reading, "--quality: BMP pictures have no quality; give --format jpeg");
    }
}

}  // namespace cli
