/*
 * Escapes a name for printing on a terminal by walking it one UTF-8 character at a time.
 * characterLength validates each character strictly. escapedName copies valid printable characters
 * unchanged and writes each byte of an invalid sequence, a C0 control, DEL, a backslash or a C1
 * control as a C escape through appendEscaped.
 */
#include "messages/escaped_name.h"

#include <cstdio>

namespace {

bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// The length of the well-formed UTF-8 character at `at`, 0 when the bytes
// there are not one. Overlong forms, surrogates and code points past
// U+10FFFF are not well-formed.
std::size_t characterLength(const std::string& text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length;
    unsigned codePoint;
    if (lead < 0x80) {
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07;
    } else {
        return 0;
    }
    if (at + length > text.size()) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[at + i]);
        if (!isContinuation(byte)) {
            return 0;
        }
        // Each continuation byte adds six bits. For the bytes C3 A9 the lead gives 0x03 and the
        // continuation 0x29, so the code point is 0xE9.
        codePoint = codePoint << 6 | (byte & 0x3F);
    }
    // This table is indexed by length and gives the smallest code point each length may encode. E0
    // 80 80 decodes to 0, below 0x800, and is refused as overlong.
    const unsigned smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (codePoint < smallest[length] || codePoint > 0x10FFFF ||
        (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
        return 0;
    }
    return length;
}

bool isC1Control(const std::string& text, std::size_t at, std::size_t length) {
    // C1 controls U+0080 to U+009F are encoded as C2 80 to C2 9F, so a two-byte character led by
    // C2 whose second byte is below A0 is one.
    return length == 2 && static_cast<unsigned char>(text[at]) == 0xC2 &&
           static_cast<unsigned char>(text[at + 1]) < 0xA0;
}

void appendEscaped(std::string& out, unsigned char byte) {
    switch (byte) {
        case '\a':
            out += "\\a";
            return;
        case '\b':
            out += "\\b";
            return;
        case '\t':
            out += "\\t";
            return;
        case '\n':
            out += "\\n";
            return;
        case '\v':
            out += "\\v";
            return;
        case '\f':
            out += "\\f";
            return;
        case '\r':
            out += "\\r";
            return;
        case '\\':
            out += "\\\\";
            return;
        default:
            char octal[5];
            // Any other byte becomes a backslash and three octal digits, such as \033. Five bytes
            // hold those four characters and the terminator.
            std::snprintf(octal, sizeof octal, "\\%03o", byte);
            out += octal;
    }
}

}  // namespace

std::string escapedName(const std::string& name) {
    std::string out;
    out.reserve(name.size());
    for (std::size_t at = 0; at < name.size();) {
        const auto byte = static_cast<unsigned char>(name[at]);
        const std::size_t length = characterLength(name, at);
        if (length == 0 || byte < 0x20 || byte == 0x7F || byte == '\\' ||
            isC1Control(name, at, length)) {
            // An invalid sequence is escaped one byte at a time, so decoding starts again at the
            // very next byte.
            const std::size_t bytes = length == 0 ? 1 : length;
            for (std::size_t i = 0; i < bytes; ++i) {
                appendEscaped(out, static_cast<unsigned char>(name[at + i]));
            }
            at += bytes;
            continue;
        }
        out.append(name, at, length);
        at += length;
    }
    return out;
}
