#pragma once

// The format a program writes its snapshots in. Plain data, for the command
// line to fill in.

enum class PictureFormat { Bmp, Jpeg };

// Good enough to read a number plate on a 1080p frame, about 0.3 MB there.
constexpr int kDefaultJpegQuality = 90;
constexpr int kLowestJpegQuality = 1;
constexpr int kHighestJpegQuality = 100;

struct SnapshotFormat {
    PictureFormat picture = PictureFormat::Bmp;
    // For JPEG: libjpeg's quality, from kLowestJpegQuality to kHighestJpegQuality.
    int quality = kDefaultJpegQuality;
};
