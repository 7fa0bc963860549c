/*
 * Tests encodeJpeg, the JPEG encoder, and writeNewSnapshotFileAt, the writer of snapshot files, on
 * one synthetic scene whose rows are padded past their pixels. Quality cases encode the scene,
 * decode it with decodedJpeg and bound the mean and the largest channel error by quality. Refusal
 * cases check error codes and that the output is left as it was. SnapshotFileTest makes a folder
 * for each test, opens it as a directory handle and writes into it by name relative to that
 * handle.
 */
#include "snapshot_file/snapshot_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "snapshot_file/jpeg_picture.h"
#include "tests/support/jpeg_pictures.h"
#include "tests/support/text_files.h"

namespace {

namespace fs = std::filesystem;

// Rows padded past their pixels, as a decoder's frames are, so that a
// writer that takes the padding for pixels shows.
constexpr int kWidth = 96;
constexpr int kHeight = 64;
// 96 * 4 + 32 = 416 bytes a row, 32 of them padding.
constexpr int kRowBytes = kWidth * 4 + 32;

// Smooth gradients with a saturated block: what a camera's scene holds, and
// the colour edges that JPEG's halved chroma blurs most, at any quality.
std::vector<std::uint8_t> scene() {
    // Padding and the fourth byte of each pixel stay 0xEE; only channels 0 to 2 are set below.
    std::vector<std::uint8_t> pixels(kRowBytes * kHeight, 0xEE);
    for (int row = 0; row < kHeight; ++row) {
        for (int column = 0; column < kWidth; ++column) {
            std::uint8_t* pixel = &pixels[row * kRowBytes + column * 4];
            const bool block = column >= 32 && column < 64 && row >= 16 && row < 48;
            // Outside the block, channel 0 runs from 0 to 190 across the columns, channel 1 from 0
            // to 189 down the rows, and channel 2 from 255 down to 65. Columns 32 to 63 of rows 16
            // to 47 are (20, 40, 220).
            pixel[0] = block ? 20 : static_cast<std::uint8_t>(column * 2);
            pixel[1] = block ? 40 : static_cast<std::uint8_t>(row * 3);
            pixel[2] = block ? 220 : static_cast<std::uint8_t>(255 - column * 2);
        }
    }
    return pixels;
}

struct Difference {
    double mean;
    int largest;
};

// Reads the original through kRowBytes, so padding is never compared; the mean is over 96 * 64 * 3
// = 18432 channel values.
Difference differenceFrom(const std::vector<std::uint8_t>& original,
                          const DecodedPicture& decoded) {
    long total = 0;
    int largest = 0;
    for (int row = 0; row < kHeight; ++row) {
        for (int column = 0; column < kWidth; ++column) {
            for (int channel = 0; channel < 3; ++channel) {
                const int difference = std::abs(original[row * kRowBytes + column * 4 + channel] -
                                                decoded.at(column, row)[channel]);
                total += difference;
                largest = std::max(largest, difference);
            }
        }
    }
    return {static_cast<double>(total) / (kWidth * kHeight * 3), largest};
}

std::string asText(const std::vector<std::uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

struct QualityCase {
    int quality;
    double meanLimit;
    int largestLimit;
};

class JpegQuality : public ::testing::TestWithParam<QualityCase> {};

TEST_P(JpegQuality, DecodesToThePictureWithinWhatTheQualityLoses) {
    const std::vector<std::uint8_t> pixels = scene();
    std::vector<std::uint8_t> bytes;
    // encodeJpeg returns an error code that is false on success.
    ASSERT_FALSE(encodeJpeg(pixels.data(), kWidth, kHeight, kRowBytes, GetParam().quality, &bytes));

    // The JPEG start-of-image marker followed by an APP0 segment.
    EXPECT_EQ(asText(bytes).substr(0, 4), "\xff\xd8\xff\xe0") << "no JFIF header";
    const std::optional<DecodedPicture> decoded = decodedJpeg(asText(bytes));
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded->width, kWidth);
    ASSERT_EQ(decoded->height, kHeight);
    const Difference difference = differenceFrom(pixels, *decoded);
    EXPECT_LT(difference.mean, GetParam().meanLimit);
    EXPECT_LT(difference.largest, GetParam().largestLimit);
}

// Each limit grows as quality falls: at 20 the largest channel error may reach 140.
INSTANTIATE_TEST_SUITE_P(Qualities, JpegQuality,
                         ::testing::Values(QualityCase{100, 1.5, 70}, QualityCase{90, 2.5, 80},
                                           QualityCase{20, 8, 140}),
                         [](const auto& info) { return std::to_string(info.param.quality); });

TEST(JpegPicture, LowerQualityTakesFewerBytes) {
    const std::vector<std::uint8_t> pixels = scene();
    std::vector<std::uint8_t> fine;
    std::vector<std::uint8_t> coarse;
    ASSERT_FALSE(encodeJpeg(pixels.data(), kWidth, kHeight, kRowBytes, 95, &fine));
    ASSERT_FALSE(encodeJpeg(pixels.data(), kWidth, kHeight, kRowBytes, 30, &coarse));
    // At quality 30 the file must be below two thirds of the size at 95.
    EXPECT_LT(coarse.size(), fine.size() * 2 / 3);
}

TEST(JpegPicture, RefusesWhatItCannotEncodeAndLeavesTheBytes) {
    // One row wide enough for the 70000-pixel case, all zero.
    const std::vector<std::uint8_t> row(70000 * 4, 0);
    struct Refused {
        int width;
        int height;
        int quality;
        std::errc error;
    };
    // Zero width, negative height and qualities 0 and 101 are invalid arguments. A width of 70000
    // is too large, beyond JPEG's 16-bit size fields.
    for (const Refused& refused : {Refused{0, 10, 90, std::errc::invalid_argument},
                                   Refused{10, -1, 90, std::errc::invalid_argument},
                                   Refused{10, 1, 0, std::errc::invalid_argument},
                                   Refused{10, 1, 101, std::errc::invalid_argument},
                                   Refused{70000, 1, 90, std::errc::value_too_large}}) {
        std::vector<std::uint8_t> bytes{1, 2, 3};
        EXPECT_EQ(encodeJpeg(row.data(), refused.width, refused.height, 70000 * 4, refused.quality,
                             &bytes),
                  refused.error)
            << refused.width << "x" << refused.height << " at " << refused.quality;
        // Each refusal leaves the vector's earlier three bytes as they were.
        EXPECT_EQ(bytes, (std::vector<std::uint8_t>{1, 2, 3}));
    }
}

class SnapshotFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The name holds the process id and the test's name, so parallel runs do not collide;
        // remove_all clears what an earlier run left.
        folder_ = fs::temp_directory_path() /
                  ("snapshot-file-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        // The handle lets write() name files relative to this folder.
        handle_ = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    }
    void TearDown() override {
        ::close(handle_);
        fs::remove_all(folder_);
    }

    std::error_code write(const char* name, const SnapshotFormat& format) {
        return writeNewSnapshotFileAt(handle_, name, pixels_.data(), kWidth, kHeight, kRowBytes,
                                      format);
    }
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_)) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }

    fs::path folder_;
    int handle_ = -1;
    std::vector<std::uint8_t> pixels_ = scene();
};

TEST_F(SnapshotFileTest, WritesTheFormatAskedForWhateverTheEnding) {
    ASSERT_FALSE(write("xx1.jpg", {PictureFormat::Jpeg, 90}));
    // Both files end in .jpg, yet the second is a bitmap: the format argument decides, not the
    // ending.
    ASSERT_FALSE(write("xx2.jpg", {PictureFormat::Bmp}));

    const std::optional<DecodedPicture> jpeg = decodedJpeg(contentOf(folder_ / "xx1.jpg"));
    ASSERT_TRUE(jpeg);
    EXPECT_LT(differenceFrom(pixels_, *jpeg).mean, 2.5);
    EXPECT_EQ(contentOf(folder_ / "xx2.jpg").substr(0, 2), "BM");
}

TEST_F(SnapshotFileTest, NeverReplacesATakenNameAndLeavesNothingWhenRefused) {
    std::ofstream(folder_ / "xx1.jpg") << "kept";

    // An existing file is never replaced, and the refusal comes back as file_exists.
    EXPECT_EQ(write("xx1.jpg", {PictureFormat::Jpeg, 90}), std::errc::file_exists);
    EXPECT_EQ(write("xx2.jpg", {PictureFormat::Jpeg, 0}), std::errc::invalid_argument);

    EXPECT_EQ(contentOf(folder_ / "xx1.jpg"), "kept");
    // The refused quality-0 write leaves no file behind, not even a partial one.
    EXPECT_EQ(entries(), std::vector<std::string>{"xx1.jpg"});
}

}  // namespace
