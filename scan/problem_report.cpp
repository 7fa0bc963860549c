/*
 * Writes one line to standard error, "brelk-scan: subject: reason", with the subject escaped.
 */
#include "scan/problem_report.h"

#include <cstdio>

#include "messages/escaped_name.h"

void reportProblem(const std::string& subject, const std::string& reason) {
    std::fprintf(stderr, "brelk-scan: %s: %s\n", escapedName(subject).c_str(), reason.c_str());
}
