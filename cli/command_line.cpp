/*
 * Turns a list of Option values into a getopt_long table whose codes index back into the list,
 * runs getopt_long over argv and hands each value to its option's take function. The result is a
 * Reading that is a run with operands, a help or version request, or a refusal with one line of
 * problem, which answer turns into output and an exit status.
 */
#include "cli/command_line.h"

#include <getopt.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "messages/problem_line.h"

namespace cli {
namespace {

// getopt_long returns these for the options, above any short option's
// character.
constexpr int kFirstCode = 256;

// Option i gets code kFirstCode + i, so readCommandLine finds it again by subtraction; the
// all-null entry ends the table as getopt_long requires.
std::vector<option> getoptTable(const std::vector<Option>& options) {
    std::vector<option> table;
    for (size_t i = 0; i < options.size(); ++i) {
        table.push_back({options[i].name, options[i].takesValue ? required_argument : no_argument,
                         nullptr, kFirstCode + static_cast<int>(i)});
    }
    table.push_back({nullptr, 0, nullptr, 0});
    return table;
}

// getopt_long names a short option in optopt and leaves a long one just
// before optind.
std::string unknownOption(char* argv[]) {
    // A short option's character lies from 1 to 255; anything else, such as 0, means an unknown
    // long option.
    if (optopt > 0 && optopt < kFirstCode) {
        return std::string("invalid option -- '") + static_cast<char>(optopt) + "'";
    }
    return std::string("unrecognized option '") + argv[optind - 1] + "'";
}

std::string missingValue(char* argv[]) {
    return std::string("option '") + argv[optind - 1] + "' requires a value";
}

Reading refused(std::string problem) {
    Reading reading;
    refuseReading(&reading, std::move(problem));
    return reading;
}

Reading asked(Request request) {
    Reading reading;
    reading.request = request;
    return reading;
}

void printHelp(const Program& program, std::FILE* stream) {
    std::fputs(program.help, stream);
}

void printVersion(const Program& program, std::FILE* stream) {
    std::fprintf(stream, "%s\n", program.version);
}

}  // namespace

Option flag(const char* name, bool* target, bool value) {
    return {name, false, [target, value](const char*) {
                *target = value;
                return std::string();
            }};
}

Option text(const char* name, std::string* target) {
    return {name, true, [target](const char* value) {
                *target = value;
                return std::string();
            }};
}

Option wholeNumber(const char* name, int* target) {
    return {name, true, [name, target](const char* value) {
                if (parseWholeNumber(value, target)) {
                    return std::string();
                }
                return std::string("--") + name + ": '" + value + "' is not a whole number from " +
                       std::to_string(INT_MIN) + " to " + std::to_string(INT_MAX);
            }};
}

Option numberFromTo(const char* name, int* target, int lowest, int highest) {
    return {name, true, [name, target, lowest, highest](const char* value) {
                int number = 0;
                if (parseWholeNumber(value, &number) && number >= lowest && number <= highest) {
                    *target = number;
                    return std::string();
                }
                return std::string("--") + name + ": '" + value + "' is not a whole number from " +
                       std::to_string(lowest) + " to " + std::to_string(highest);
            }};
}

bool parseWholeNumber(const char* text, int* value) {
    // The bool adds one to skip a sign; requiring a digit next refuses what strtol would otherwise
    // read around, such as ' 5', '+-5' or an empty text.
    const char* digits = text + (*text == '+' || *text == '-');
    if (*digits < '0' || *digits > '9') {
        return false;
    }
    char* end = nullptr;
    errno = 0;
    const long number = std::strtol(text, &end, 10);
    // With '5k' strtol stops before the end; ERANGE catches a number past long, and the int bounds
    // catch one past int where long is wider.
    if (*end != '\0' || errno == ERANGE || number < INT_MIN || number > INT_MAX) {
        return false;
    }
    *value = static_cast<int>(number);
    return true;
}

Reading readCommandLine(int argc, char* argv[], const std::vector<Option>& options) {
    bool help = false;
    bool version = false;
    std::vector<Option> all = options;
    // Appended after the caller's options so that those keep their codes.
    all.push_back(flag("help", &help));
    all.push_back(flag("version", &version));
    const std::vector<option> table = getoptTable(all);

    // opterr = 0 keeps getopt_long from printing its own messages, and optind = 1 restarts the
    // scan so that a command line can be read more than once.
    opterr = 0;
    optind = 1;
    int code;
    // The leading ':' makes a missing value come back as ':' instead of '?'; with no short options
    // declared, every short letter comes back below kFirstCode.
    while ((code = getopt_long(argc, argv, ":", table.data(), nullptr)) != -1) {
        if (code == ':') {
            return refused(missingValue(argv));
        }
        if (code < kFirstCode) {
            return refused(unknownOption(argv));
        }
        std::string problem = all[code - kFirstCode].take(optarg);
        if (!problem.empty()) {
            return refused(std::move(problem));
        }
        // Checked after each option, so '--help --bogus' shows help while '--bogus --help' is
        // refused.
        if (help) {
            return asked(Request::Help);
        }
        if (version) {
            return asked(Request::Version);
        }
    }
    Reading reading;
    // The operands are what getopt_long leaves from optind on.
    reading.operands.assign(argv + optind, argv + argc);
    return reading;
}

int refuse(const Program& program, const std::string& problem) {
    // The problem may quote what was typed, control characters, passwords
    // and all.
    sayProblem(stderr, program.name, problem);
    std::fprintf(stderr, "Try '%s --help' for more information.\n", program.name);
    return kCommandLineTrouble;
}

void refuseReading(Reading* reading, std::string problem) {
    reading->request = Request::Refused;
    reading->problem = std::move(problem);
    // Operands are cleared so that a refused reading never carries arguments to run with.
    reading->operands.clear();
}

bool refuseOperands(Reading* reading) {
    if (reading->operands.empty()) {
        return false;
    }
    refuseReading(reading, "unexpected argument '" + reading->operands.front() + "'");
    return true;
}

std::optional<int> answer(const Program& program, const Reading& reading) {
    switch (reading.request) {
        case Request::Help:
            printHelp(program, stdout);
            return 0;
        case Request::Version:
            printVersion(program, stdout);
            return 0;
        case Request::Refused:
            return refuse(program, reading.problem);
        case Request::Run:
            break;
    }
    // Request::Run ends here with no status, leaving the caller to run.
    return std::nullopt;
}

}  // namespace cli
