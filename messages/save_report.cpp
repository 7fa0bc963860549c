/*
 * Reports snapshots that failed to save, rate-limited through a clock function the caller may
 * supply. say() keeps state across calls: the no-number-left case is printed only the first time.
 * Other failures that come within a second of the last printed line are counted and reported with
 * the next one.
 */
#include "messages/save_report.h"

#include "messages/problem_line.h"

namespace {

constexpr std::chrono::seconds kLineSpacing{1};

}  // namespace

SaveReport::SaveReport(std::string program, std::FILE* stream, Now now)
    : program_(std::move(program)), stream_(stream), now_(now) {}

bool SaveReport::say(const SaveOutcome& outcome) {
    if (outcome.written()) {
        return false;
    }
    // This case returns before the clock is read, so it is neither counted as held back nor resets
    // the spacing.
    if (outcome.noNumberLeft) {
        if (!noNumberLeftSaid_) {
            sayProblem(stream_, program_, kNoNumberLeft);
            noNumberLeftSaid_ = true;
        }
        return true;
    }
    const Clock::time_point now = now_();
    if (lineGiven_ && now - lastLine_ < kLineSpacing) {
        ++heldBack_;
        return true;
    }
    std::string reason = outcome.reason();
    if (heldBack_ > 0) {
        reason += " (" + std::to_string(heldBack_) + " more snapshot" +
                  (heldBack_ == 1 ? "" : "s") + " not written since the line before)";
    }
    sayProblem(stream_, program_, outcome.fileName, reason);
    lineGiven_ = true;
    lastLine_ = now;
    heldBack_ = 0;
    return true;
}
