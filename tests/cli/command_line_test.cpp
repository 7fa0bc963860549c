// The shared reading of a command line, in-process: what the programs' own
// tests cannot show from outside.

#include "cli/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/byte_size.h"
#include "cli/snapshot_format_options.h"

namespace {

struct Line {
    explicit Line(std::vector<std::string> words) : words_(std::move(words)) {
        words_.insert(words_.begin(), "program");
        for (std::string& word : words_) {
            pointers_.push_back(word.data());
        }
        pointers_.push_back(nullptr);
    }
    int argc() const { return static_cast<int>(words_.size()); }
    char** argv() { return pointers_.data(); }

  private:
    std::vector<std::string> words_;
    std::vector<char*> pointers_;
};

struct Settings {
    int number = 7;
    std::string name;
    bool flag = false;
};

cli::Reading read(std::vector<std::string> words, Settings* settings) {
    Line line(std::move(words));
    return cli::readCommandLine(
        line.argc(), line.argv(),
        {cli::wholeNumber("number", &settings->number), cli::text("name", &settings->name),
         cli::flag("flag", &settings->flag)});
}

// getopt keeps its place between calls; a second reading in the same
// process must start again from the first word.
TEST(ReadCommandLine, EachReadingStartsFromTheFirstWord) {
    Settings first;
    read({"--number", "3", "--flag", "a", "b"}, &first);
    Settings second;
    const cli::Reading reading = read({"--name", "x", "c"}, &second);
    EXPECT_EQ(reading.request, cli::Request::Run);
    EXPECT_EQ(reading.operands, std::vector<std::string>{"c"});
    EXPECT_EQ(second.name, "x");
    EXPECT_EQ(second.number, 7);
    EXPECT_FALSE(second.flag);
}

struct OrderCase {
    std::vector<std::string> words;
    cli::Request request;
    std::string problem;
};

class FirstAnswerCounts : public ::testing::TestWithParam<OrderCase> {};

// Options are read in order, and the first question or problem is the one
// answered, whatever stands after it.
TEST_P(FirstAnswerCounts, EndsTheReading) {
    Settings settings;
    const cli::Reading reading = read(GetParam().words, &settings);
    EXPECT_EQ(reading.request, GetParam().request);
    EXPECT_EQ(reading.problem, GetParam().problem);
    EXPECT_TRUE(reading.operands.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FirstAnswerCounts,
    ::testing::Values(
        OrderCase{{"--help", "--number", "x"}, cli::Request::Help, ""},
        OrderCase{{"--version", "--help"}, cli::Request::Version, ""},
        OrderCase{{"--number", "x", "--help"},
                  cli::Request::Refused,
                  "--number: 'x' is not a whole number from -2147483648 to 2147483647"},
        OrderCase{{"--bogus", "--version"}, cli::Request::Refused, "unrecognized option '--bogus'"},
        OrderCase{{"a", "--name"}, cli::Request::Refused, "option '--name' requires a value"}));

struct SizeCase {
    const char* text;
    std::optional<std::uint64_t> bytes;
};

class ByteSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(ByteSize, ReadsDigitsWithOneUnitLetterAndNothingElse) {
    EXPECT_EQ(cli::parseByteSize(GetParam().text), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ByteSize,
    ::testing::Values(SizeCase{"0", 0}, SizeCase{"512", 512}, SizeCase{"500M", 500ull << 20},
                      SizeCase{"2g", 2ull << 30}, SizeCase{"3K", 3072}, SizeCase{"1T", 1ull << 40},
                      SizeCase{"18446744073709551615", 18446744073709551615ull},
                      SizeCase{"18446744073709551616", std::nullopt},
                      SizeCase{"16777216T", std::nullopt}, SizeCase{"", std::nullopt},
                      SizeCase{"M", std::nullopt}, SizeCase{"5MB", std::nullopt},
                      SizeCase{"5P", std::nullopt}, SizeCase{"-1", std::nullopt},
                      SizeCase{" 5", std::nullopt}, SizeCase{"1.5G", std::nullopt}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

struct FormatCase {
    std::vector<std::string> words;
    PictureFormat picture;
    int quality;
    std::string problem;
};

class SnapshotFormatOptions : public ::testing::TestWithParam<FormatCase> {};

// From a program whose default is BMP, as brelk's is.
TEST_P(SnapshotFormatOptions, ChooseTheFormatAndRefuseAQualityWithoutJpeg) {
    Line line(GetParam().words);
    SnapshotFormat format;
    bool qualityGiven = false;
    cli::Reading reading = cli::readCommandLine(
        line.argc(), line.argv(),
        {cli::pictureFormat(&format), cli::jpegQuality(&format, &qualityGiven)});
    cli::refuseQualityForBmp(&reading, format, qualityGiven);
    EXPECT_EQ(reading.problem, GetParam().problem);
    if (GetParam().problem.empty()) {
        EXPECT_EQ(format.picture, GetParam().picture);
        EXPECT_EQ(format.quality, GetParam().quality);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SnapshotFormatOptions,
    ::testing::Values(
        FormatCase{{}, PictureFormat::Bmp, kDefaultJpegQuality, ""},
        FormatCase{{"--format", "jpeg"}, PictureFormat::Jpeg, kDefaultJpegQuality, ""},
        FormatCase{{"--quality", "75", "--format", "jpeg"}, PictureFormat::Jpeg, 75, ""},
        FormatCase{{"--format", "jpeg", "--format", "bmp"}, PictureFormat::Bmp, 90, ""},
        FormatCase{{"--quality", "100", "--format", "jpg"}, PictureFormat::Jpeg, 100, ""},
        FormatCase{
            {"--format", "png"}, PictureFormat::Bmp, 0, "--format: 'png' is neither bmp nor jpeg"},
        FormatCase{{"--format", "jpeg", "--quality", "0"},
                   PictureFormat::Jpeg,
                   0,
                   "--quality: '0' is not a whole number from 1 to 100"},
        FormatCase{{"--format", "jpeg", "--quality", "101"},
                   PictureFormat::Jpeg,
                   0,
                   "--quality: '101' is not a whole number from 1 to 100"},
        FormatCase{{"--quality", "80"},
                   PictureFormat::Bmp,
                   0,
                   "--quality: BMP pictures have no quality; give --format jpeg"}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

}  // namespace
