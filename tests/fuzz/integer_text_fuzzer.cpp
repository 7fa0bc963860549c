// Feeds arbitrary field texts to the integer reading of the dialog fields and
// compares it with the C library's own conversion.
#include <cctype>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ui/integer_text.h"

namespace {

// A field hands over at most this many characters.
constexpr std::size_t kFieldCharacters = 63;

bool startsWithNumber(const char* text) {
    while (std::isspace(static_cast<unsigned char>(*text))) {
        ++text;
    }
    if (*text == '+' || *text == '-') {
        ++text;
    }
    return *text >= '0' && *text <= '9';
}

int clampedConversion(const char* text) {
    // strtoll saturates at its own range, which lies beyond int's.
    const long long number = std::strtoll(text, nullptr, 10);
    if (number > INT_MAX) {
        return INT_MAX;
    }
    if (number < INT_MIN) {
        return INT_MIN;
    }
    return static_cast<int>(number);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string field(reinterpret_cast<const char*>(data),
                            size < kFieldCharacters ? size : kFieldCharacters);
    const char* text = field.c_str();
    constexpr int kUntouched = 0x5EED;
    int value = kUntouched;
    const bool read = readInteger(text, &value);
    if (read != startsWithNumber(text)) {
        __builtin_trap();
    }
    if (read ? value != clampedConversion(text) : value != kUntouched) {
        __builtin_trap();
    }
    return 0;
}
