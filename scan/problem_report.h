#pragma once

#include <string>

// One line on standard error: "brelk-scan: subject: reason", the subject
// escaped.
void reportProblem(const std::string& subject, const std::string& reason);
