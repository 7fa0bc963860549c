/*
 * Reads the expected token from a file, finds the token a request presents, and compares the two.
 * readTokenFile admits only characters that can stand unquoted in a Bearer header and a cookie
 * value, so that presentedToken can find them again.
 */
#include "web/page_token.h"

#include <cerrno>
#include <cstring>
#include <fstream>

namespace web {

namespace {

constexpr char kBearer[] = "Bearer ";
constexpr char kCookie[] = "brelk-token=";

bool fitsAHeader(const std::string& token) {
    for (const unsigned char c : token) {
        // Refuses spaces, control bytes, DEL and every byte from 0x80, as well as the separators
        // of cookies and quoted strings.
        if (c <= ' ' || c >= 0x7f || c == ';' || c == ',' || c == '"' || c == '\\') {
            return false;
        }
    }
    return true;
}

}  // namespace

std::optional<std::string> readTokenFile(const std::string& path, std::string* problem) {
    std::ifstream file(path);
    if (!file) {
        *problem = std::strerror(errno);
        return std::nullopt;
    }
    std::string token;
    std::getline(file, token);
    // Only the first line counts; trailing CR and spaces are dropped, so a file written with CRLF
    // still works.
    while (!token.empty() && (token.back() == '\r' || token.back() == ' ')) {
        token.pop_back();
    }
    if (token.size() < kShortestToken || !fitsAHeader(token)) {
        *problem = "the token must be one line of at least " + std::to_string(kShortestToken) +
                   " printable characters without blanks, quotes, '\\', ';' or ','";
        return std::nullopt;
    }
    return token;
}

std::string presentedToken(const std::string& authorization, const std::string& cookies) {
    // The Bearer prefix is matched exactly, case and one space included; when it is there, the
    // cookies are not looked at.
    if (authorization.rfind(kBearer, 0) == 0) {
        return authorization.substr(std::strlen(kBearer));
    }
    for (std::size_t start = 0; start < cookies.size();) {
        start = cookies.find_first_not_of(' ', start);
        if (start == std::string::npos) {
            break;
        }
        std::size_t end = cookies.find(';', start);
        if (end == std::string::npos) {
            end = cookies.size();
        }
        // Cookies are split on ';' with leading spaces skipped, and the first brelk-token wins:
        // "a=1; brelk-token=XYZ" gives "XYZ". With none, the empty result cannot equal a token of
        // 16 or more characters.
        if (cookies.compare(start, std::strlen(kCookie), kCookie) == 0) {
            return cookies.substr(start + std::strlen(kCookie), end - start - std::strlen(kCookie));
        }
        start = end + 1;
    }
    return {};
}

bool sameToken(const std::string& expected, const std::string& presented) {
    unsigned char difference = expected.size() == presented.size() ? 0 : 1;
    // The loop runs over the expected token's length whatever was presented, padding a shorter
    // guess with zeros; a length mismatch has already set difference.
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const char given = i < presented.size() ? presented[i] : '\0';
        difference |= static_cast<unsigned char>(expected[i] ^ given);
    }
    return difference == 0;
}

}  // namespace web
