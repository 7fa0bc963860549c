/*
 * Parses a decimal byte count with an optional single binary unit letter, refusing overflow, and
 * wraps it as a command-line option.
 */
#include "cli/byte_size.h"

#include <cctype>
#include <cstring>
#include <limits>
#include <string>

namespace cli {
namespace {

constexpr char kUnits[] = "KMGT";

// The factor of a unit letter, 1 for none; 0 for anything else.
std::uint64_t unitFactor(const char* unit) {
    if (*unit == '\0') {
        return 1;
    }
    // A unit must be exactly one letter, in either case: 'm' is taken, 'MB' is not.
    const char* letter = unit[1] == '\0'
                             ? std::strchr(kUnits, std::toupper(static_cast<unsigned char>(*unit)))
                             : nullptr;
    if (letter == nullptr || *letter == '\0') {
        return 0;
    }
    // The letter's index picks the power: K at index 0 gives 1 << 10, M gives 1 << 20 and T gives
    // 1 << 40.
    return std::uint64_t{1} << (10 * (letter - kUnits + 1));
}

}  // namespace

std::optional<std::uint64_t> parseByteSize(const char* text) {
    constexpr std::uint64_t kLargest = std::numeric_limits<std::uint64_t>::max();
    const char* digit = text;
    std::uint64_t number = 0;
    for (; *digit >= '0' && *digit <= '9'; ++digit) {
        const std::uint64_t value = static_cast<std::uint64_t>(*digit - '0');
        // Checked before multiplying: at number 1844674407370955161 a next digit 6 would pass the
        // maximum and is refused, while 5 still fits.
        if (number > (kLargest - value) / 10) {
            return std::nullopt;
        }
        number = number * 10 + value;
    }
    // No digits at all, as in 'M' or an empty value, gives factor 0 and so no size.
    const std::uint64_t factor = digit == text ? 0 : unitFactor(digit);
    if (factor == 0 || number > kLargest / factor) {
        return std::nullopt;
    }
    return number * factor;
}

Option byteSize(const char* name, std::uint64_t* target) {
    return {name, true, [name, target](const char* value) {
                const std::optional<std::uint64_t> size = parseByteSize(value);
                if (!size || *size == 0) {
                    return std::string("--") + name + ": '" + value +
                           "' is not a size such as 500M or 2G";
                }
                *target = *size;
                return std::string();
            }};
}

}  // namespace cli
