#include "scan/problem_report.h"

#include <cstdio>

void reportProblem(const std::string& subject, const std::string& reason) {
    std::fprintf(stderr, "brelk-scan: %s: %s\n", subject.c_str(), reason.c_str());
}
