#include "watch/outage_report.h"

#include <chrono>

#include "messages/problem_line.h"

void OutageReport::sourceLost(const std::string& source, const std::string& reason) {
    const auto retrySeconds =
        std::chrono::duration_cast<std::chrono::seconds>(frame_source::kRetryInterval).count();
    sayProblem(messages_, "brelk-watch", source,
               reason + "; trying again every " + std::to_string(retrySeconds) + " s");
}

void OutageReport::sourceBack(const std::string& source) {
    sayProblem(messages_, "brelk-watch", source, "back");
}
