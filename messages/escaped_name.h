#pragma once

#include <string>

// `name` as it can be printed on a terminal without acting on it: control
// characters (C0, DEL and, in UTF-8, C1), bytes that are not UTF-8 and the
// backslash written as C escapes, as `ls -b` writes them ("\n", "\033",
// "\\"); everything else as it is.
std::string escapedName(const std::string& name);
