/*
 * Parses the leading integer of a field's text by hand, clamping to the int range where a plain
 * conversion would overflow.
 */
#include "ui/integer_text.h"

#include <cctype>
#include <cstdint>
#include <limits>

namespace {

bool isBlank(char character) {
    // The cast to unsigned char keeps isspace defined for bytes above 127, which a plain char
    // would pass as negative.
    return std::isspace(static_cast<unsigned char>(character)) != 0;
}

bool isDigit(char character) {
    return character >= '0' && character <= '9';
}

}  // namespace

bool readInteger(const char* text, int* value) {
    while (isBlank(*text)) {
        ++text;
    }
    // A sign alone, or a doubled sign as in "--5", fails at the digit check below.
    const bool negative = *text == '-';
    if (*text == '-' || *text == '+') {
        ++text;
    }
    if (!isDigit(*text)) {
        return false;
    }
    // Stops growing one step past the 32-bit range, so it cannot overflow.
    constexpr std::int64_t kBeyondRange = std::int64_t{std::numeric_limits<int>::max()} + 2;
    std::int64_t magnitude = 0;
    for (; isDigit(*text); ++text) {
        // Digits past the cap are read but ignored; a capped magnitude still lies outside both
        // ends, so "-99999999999" gives INT_MIN, while "-2147483648" fits and gives INT_MIN
        // exactly.
        if (magnitude < kBeyondRange) {
            magnitude = magnitude * 10 + (*text - '0');
        }
    }
    const std::int64_t number = negative ? -magnitude : magnitude;
    if (number > std::numeric_limits<int>::max()) {
        *value = std::numeric_limits<int>::max();
    } else if (number < std::numeric_limits<int>::min()) {
        *value = std::numeric_limits<int>::min();
    } else {
        *value = static_cast<int>(number);
    }
    return true;
}
