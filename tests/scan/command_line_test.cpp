/*
 * Runs brelk-scan with various command lines and checks the answer: help on standard output with
 * exit 0, a one-line version even beside a recording, and for each RefusedCase exit 2 with two
 * error lines, the problem and a pointer to --help. For each SettingCase, an accepted --threshold
 * or --filter value must change how many snapshot rows a 30-frame white recording yields. Every
 * parameterised case is printed and named by its name field.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/scan/scan_run.h"
#include "tests/scan/test_recordings.h"

namespace {

// The second and last line of every refusal on standard error.
constexpr char kUsageHint[] = "Try 'brelk-scan --help' for more information.";

using CommandLineTest = ScanTest;

TEST_F(CommandLineTest, HelpGoesToStandardOutput) {
    const ScanRun run = scan({"--help"});
    EXPECT_EQ(run.exitCode, 0);
    // rfind at position 0 tests only that the help starts with this line.
    EXPECT_EQ(run.out.rfind("Usage: brelk-scan [OPTION]... FILE...\n", 0), 0u) << run.out;
    for (const char* option :
         {"--threshold", "--filter", "--out", "--csv", "--no-snapshots", "--segments"}) {
        EXPECT_NE(run.out.find(option), std::string::npos) << option;
    }
    EXPECT_EQ(run.err, "");
}

TEST_F(CommandLineTest, VersionIsOneLine) {
    // A recording named beside --version is not scanned; only the version line comes out.
    const ScanRun run = scan({"--version", "recording.avi"});
    EXPECT_EQ(run.exitCode, 0);
    ASSERT_EQ(linesOf(run.out).size(), 1u);
    EXPECT_EQ(run.out.rfind("brelk-scan ", 0), 0u);
    EXPECT_EQ(run.err, "");
}

struct RefusedCase {
    const char* name;
    // The arguments after the program's name.
    std::vector<std::string> arguments;
    // What the first line of standard error says after "brelk-scan: ".
    std::string problem;
};

void PrintTo(const RefusedCase& c, std::ostream* os) {
    *os << c.name;
}

class RefusedCommandLine : public ScanTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedCommandLine, NamesTheProblemAndHintsAtTheHelp) {
    const ScanRun run = scan(GetParam().arguments);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(linesOf(run.err),
              (std::vector<std::string>{"brelk-scan: " + GetParam().problem, kUsageHint}));
}

// Shared end of every range refusal; the bounds are those of a 32-bit signed int.
const std::string kRange = " is not a whole number from -2147483648 to 2147483647";

// The value must be a whole number and nothing else: trailing text, an empty value, a leading
// blank, a sign alone, a fraction and a word are all refused, as are the values one past either
// bound.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedCommandLine,
    ::testing::Values(
        RefusedCase{"UnknownOption", {"--bogus", "a.avi"}, "unrecognized option '--bogus'"},
        RefusedCase{"ShortOption", {"-x", "a.avi"}, "invalid option -- 'x'"},
        RefusedCase{
            "ValueMissing", {"a.avi", "--threshold"}, "option '--threshold' requires a value"},
        RefusedCase{"ValueOnAFlag",
                    {"--no-snapshots=yes", "a.avi"},
                    "unrecognized option '--no-snapshots=yes'"},
        RefusedCase{"TrailingText", {"--threshold", "12k", "a.avi"}, "--threshold: '12k'" + kRange},
        RefusedCase{"EmptyValue", {"--threshold=", "a.avi"}, "--threshold: ''" + kRange},
        RefusedCase{"LeadingBlank", {"--threshold", " 5", "a.avi"}, "--threshold: ' 5'" + kRange},
        RefusedCase{"SignAlone", {"--threshold", "-", "a.avi"}, "--threshold: '-'" + kRange},
        RefusedCase{"BeyondTheRange",
                    {"--threshold", "2147483648", "a.avi"},
                    "--threshold: '2147483648'" + kRange},
        RefusedCase{"BelowTheRange",
                    {"--filter", "-2147483649", "a.avi"},
                    "--filter: '-2147483649'" + kRange},
        RefusedCase{"Fraction", {"--filter", "1.5", "a.avi"}, "--filter: '1.5'" + kRange},
        RefusedCase{"Word", {"--filter", "four", "a.avi"}, "--filter: 'four'" + kRange},
        RefusedCase{"NoSegments",
                    {"--segments", "0", "a.avi"},
                    "--segments: '0' is not a whole number from 1 to 64"},
        RefusedCase{"MoreSegmentsThanAnyMachineUses",
                    {"--segments=65", "a.avi"},
                    "--segments: '65' is not a whole number from 1 to 64"},
        RefusedCase{"NoRecording", {"--threshold", "5"}, "no recording given"},
        RefusedCase{"NothingToWrite",
                    {"--no-snapshots", "a.avi"},
                    "--no-snapshots without --csv leaves nothing to write"}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return info.param.name; });

// A setting is taken with the meaning the analysis window gives it; the
// number of snapshots over 30 white frames from a black start shows it.
// Requests can come at frames 1 and 21, and the background has caught up
// with white by frame 21 at filter values up to 4.
struct SettingCase {
    const char* name;
    std::vector<std::string> settings;
    // How many CSV rows follow the header.
    std::size_t snapshots;
};

void PrintTo(const SettingCase& c, std::ostream* os) {
    *os << c.name;
}

class AcceptedSetting : public ScanTest, public ::testing::WithParamInterface<SettingCase> {};

TEST_P(AcceptedSetting, TakesEffect) {
    makeWhiteRecording(pathOf("white.avi"), 30);
    std::vector<std::string> arguments = GetParam().settings;
    // The fixed arguments follow the case's settings; with --no-snapshots and --csv -, only the
    // rows are counted.
    arguments.insert(arguments.end(),
                     {"--from-black", "--no-snapshots", "--csv", "-", "white.avi"});
    const ScanRun run = scan(arguments);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // One header row plus one row per snapshot.
    EXPECT_EQ(linesOf(run.out).size(), 1 + GetParam().snapshots) << run.out;
}

// Requests can come at frames 1 and 21: filter 0 follows white at once and gives none, filter 64
// is still behind at frame 21 and gives 2, and the largest threshold gives none.
INSTANTIATE_TEST_SUITE_P(
    Cases, AcceptedSetting,
    ::testing::Values(SettingCase{"Defaults", {}, 1},
                      SettingCase{"NegativeThresholdEveryTwentyFrames", {"--threshold", "-5"}, 2},
                      SettingCase{"PlusSign", {"--threshold=+7"}, 1},
                      SettingCase{"LargestThreshold", {"--threshold", "2147483647"}, 0},
                      SettingCase{"SmallestThreshold", {"--threshold", "-2147483648"}, 2},
                      SettingCase{"FilterOfZeroFollowsAtOnce", {"--filter", "0"}, 0},
                      SettingCase{"SlowFilterStillBehind", {"--filter", "64"}, 2},
                      SettingCase{"NegativeFilterStandsStill", {"--filter", "-3"}, 2}),
    [](const ::testing::TestParamInfo<SettingCase>& info) { return info.param.name; });

}  // namespace
