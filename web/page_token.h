#pragma once

// The bearer token that a page listening beyond this machine asks for once:
// read from a file, so that it is on no command line, and compared in time
// that does not depend on where a guess goes wrong.

#include <optional>
#include <string>

namespace web {

// At least this many characters, so that it cannot be guessed over the net.
constexpr std::size_t kShortestToken = 16;

// The file's first line; nothing, with `problem`, when the file cannot be
// read or its token is too short or holds a blank or a control character.
std::optional<std::string> readTokenFile(const std::string& path, std::string* problem);

// The token a request presents: "Authorization: Bearer TOKEN", or else the
// cookie "brelk-token" that the page sets once the user gave it.
std::string presentedToken(const std::string& authorization, const std::string& cookies);

bool sameToken(const std::string& expected, const std::string& presented);

}  // namespace web
