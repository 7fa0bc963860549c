#include "messages/printable.h"

#include <cctype>

#include "messages/escaped_name.h"

namespace {

bool isSchemeCharacter(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return std::isalnum(byte) || c == '+' || c == '-' || c == '.';
}

// Where the scheme before the "://" at `separator` begins; `separator`
// itself when there is no scheme (a letter first).
std::size_t schemeBegin(const std::string& text, std::size_t separator) {
    std::size_t begin = separator;
    while (begin > 0 && isSchemeCharacter(text[begin - 1])) {
        --begin;
    }
    while (begin < separator && !std::isalpha(static_cast<unsigned char>(text[begin]))) {
        ++begin;
    }
    return begin;
}

// The authority ends at its path, query or fragment. A password may hold
// anything a user typed (a blank, a quote), so nothing else ends it: where
// a message goes on after the URI, more is left out rather than less.
std::size_t authorityEnd(const std::string& text, std::size_t authority) {
    const std::size_t end = text.find_first_of("/?#", authority);
    return end == std::string::npos ? text.size() : end;
}

}  // namespace

std::string withoutUserInformation(const std::string& text) {
    std::string out;
    std::size_t copied = 0;
    for (std::size_t separator = text.find("://"); separator != std::string::npos;
         separator = text.find("://", separator + 3)) {
        if (schemeBegin(text, separator) == separator) {
            continue;
        }
        const std::size_t authority = separator + 3;
        const std::size_t end = authorityEnd(text, authority);
        const std::size_t at = text.rfind('@', end - 1);
        if (at == std::string::npos || at < authority || at >= end) {
            continue;
        }
        out.append(text, copied, authority - copied);
        copied = at + 1;
        // The next "://" is looked for after the "@".
        separator = at - 2;
    }
    return out + text.substr(copied);
}

std::string printable(const std::string& text) {
    return escapedName(withoutUserInformation(text));
}
