#include "watch/outage_report.h"

#include <chrono>

#include "messages/escaped_name.h"

void OutageReport::sourceLost(const std::string& source, const std::string& reason) {
    const auto retrySeconds =
        std::chrono::duration_cast<std::chrono::seconds>(frame_source::kRetryInterval).count();
    std::fprintf(messages_, "brelk-watch: %s: %s; trying again every %lld s\n",
                 escapedName(source).c_str(), escapedName(reason).c_str(),
                 static_cast<long long>(retrySeconds));
}

void OutageReport::sourceBack(const std::string& source) {
    std::fprintf(messages_, "brelk-watch: %s: back\n", escapedName(source).c_str());
}
