#include "platform/camera/outage_line.h"

#include <cstdio>

namespace platform {

void OutageLine::sourceLost(const std::string& source, const std::string& reason) {
    std::fprintf(stderr, "brelk: %s: %s\n", source.c_str(), reason.c_str());
}

// The picture coming back says so itself.
void OutageLine::sourceBack(const std::string&) {}

}  // namespace platform
