#include "capture/outage_line.h"

#include <cstdio>

#include "messages/problem_line.h"

void OutageLine::sourceLost(const std::string& source, const std::string& reason) {
    sayProblem(stderr, "brelk", source, reason);
}

// The picture coming back says so itself.
void OutageLine::sourceBack(const std::string&) {}
