#pragma once

// What every program's command line shares: long options read in order, a
// whole number checked where it is read, --help and --version answered, and
// a wrong command line refused in one line with a hint at the help.

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace cli {

// The exit status for a command line the program cannot run with.
constexpr int kCommandLineTrouble = 2;

struct Program {
    const char* name;
    const char* version;
    const char* help;
};

struct Option {
    const char* name;
    bool takesValue;
    // Takes the option's value (nullptr for an option without one); returns
    // what is wrong with it in one line, or nothing.
    std::function<std::string(const char* value)> take;
};

Option flag(const char* name, bool* target, bool value = true);
Option text(const char* name, std::string* target);
// A signed decimal number in the int range, and nothing else: on a command
// line a trailing "k" or a number past the range is a slip to point out,
// not something to read around.
Option wholeNumber(const char* name, int* target);
// A whole number as above, from `lowest` to `highest`.
Option numberFromTo(const char* name, int* target, int lowest, int highest);

enum class Request { Run, Help, Version, Refused };

struct Reading {
    Request request = Request::Run;
    // For Request::Refused: what is wrong, in one line.
    std::string problem;
    // The arguments after the options.
    std::vector<std::string> operands;
};

// Reads argv's options in order, --help and --version besides those given;
// the first of these two, or the first problem, ends the reading.
Reading readCommandLine(int argc, char* argv[], const std::vector<Option>& options);

bool parseWholeNumber(const char* text, int* value);

// Says the problem and where help is, on standard error; returns the exit
// status for it.
int refuse(const Program& program, const std::string& problem);
// Refuses the reading from here on, for a problem found after it.
void refuseReading(Reading* reading, std::string problem);
// Refuses a reading with operands, for a program that takes none; whether
// it did.
bool refuseOperands(Reading* reading);
// Answers --help, --version or a refusal and gives the exit status; nothing
// for a command line to run.
std::optional<int> answer(const Program& program, const Reading& reading);

}  // namespace cli
