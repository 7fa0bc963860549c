// The shared reading of a command line, in-process: what the programs' own
// tests cannot show from outside.

#include "cli/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

}  // namespace
