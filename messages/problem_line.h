#pragma once

// The one line every program gives on standard error about something it
// met: "program: subject: reason", or "program: reason" where there is no
// subject. The subject and the reason may quote what the user gave (a URI,
// a file name); both are printed through printable(), so no password and no
// control character reaches a terminal or the journal.

#include <cstdio>
#include <string>

void sayProblem(std::FILE* stream, const std::string& program, const std::string& subject,
                const std::string& reason);
void sayProblem(std::FILE* stream, const std::string& program, const std::string& reason);
