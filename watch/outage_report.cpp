/*
 * Turns the live source's outage callbacks into single problem lines on the messages stream, each
 * naming the source. A loss line also says how the retrying will go, with figures taken from the
 * frame source's own interval constants, so the text follows whatever those constants are set to.
 */
#include "watch/outage_report.h"

#include <chrono>

#include "messages/problem_line.h"

void OutageReport::sourceLost(const std::string& source, const std::string& reason) {
    // duration_cast truncates toward zero, so an interval of 1.5 s would be shown as 1 s.
    const auto retrySeconds =
        std::chrono::duration_cast<std::chrono::seconds>(frame_source::kRetryInterval).count();
    sayProblem(messages_, "brelk-watch", source,
               reason + "; trying again every " + std::to_string(retrySeconds) + " s");
}

void OutageReport::sourceLostForLonger(const std::string& source, const std::string& reason) {
    using std::chrono::duration_cast;
    const auto firstSeconds =
        duration_cast<std::chrono::seconds>(frame_source::kRetryInterval).count();
    const auto longestMinutes =
        duration_cast<std::chrono::minutes>(frame_source::kLongestRetryInterval).count();
    sayProblem(messages_, "brelk-watch", source,
               reason + "; trying again in " + std::to_string(firstSeconds) +
                   " s, then ever less often, up to every " + std::to_string(longestMinutes) +
                   " min");
}

void OutageReport::sourceBack(const std::string& source) {
    sayProblem(messages_, "brelk-watch", source, "back");
}
