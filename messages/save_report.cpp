#include "messages/save_report.h"

#include "messages/escaped_name.h"

namespace {

constexpr std::chrono::seconds kLineSpacing{1};

}  // namespace

SaveReport::SaveReport(std::string program, std::FILE* stream, Now now)
    : program_(std::move(program)), stream_(stream), now_(now) {}

bool SaveReport::say(const SaveOutcome& outcome) {
    if (outcome.written()) {
        return false;
    }
    if (outcome.noNumberLeft) {
        if (!noNumberLeftSaid_) {
            std::fprintf(stream_, "%s: %s\n", program_.c_str(), kNoNumberLeft);
            std::fflush(stream_);
            noNumberLeftSaid_ = true;
        }
        return true;
    }
    const Clock::time_point now = now_();
    if (lineGiven_ && now - lastLine_ < kLineSpacing) {
        ++heldBack_;
        return true;
    }
    std::fprintf(stream_, "%s: %s: %s", program_.c_str(), escapedName(outcome.fileName).c_str(),
                 outcome.reason().c_str());
    if (heldBack_ > 0) {
        std::fprintf(stream_, " (%ld more snapshot%s not written since the line before)", heldBack_,
                     heldBack_ == 1 ? "" : "s");
    }
    std::fputc('\n', stream_);
    std::fflush(stream_);
    lineGiven_ = true;
    lastLine_ = now;
    heldBack_ = 0;
    return true;
}
