/*
 * Keeps one recording's progress and redraws it in place on standard error with a carriage return.
 * start() resets the counts and clocks, update() draws at most once every 200 ms, clear() blanks
 * the drawn text so a message can stand there, and finish() draws the last state and ends the
 * line.
 */
#include "scan/progress_line.h"

#include <cstdio>

#include "messages/printable.h"

namespace {

constexpr std::chrono::milliseconds kRedrawInterval{200};

// Hours appear only from one hour on: 3725 seconds gives 1:02:05, and 125 seconds gives 2:05.
std::string clockText(long seconds) {
    char text[32];
    if (seconds >= 3600) {
        std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", seconds / 3600, seconds / 60 % 60,
                      seconds % 60);
    } else {
        std::snprintf(text, sizeof text, "%ld:%02ld", seconds / 60, seconds % 60);
    }
    return text;
}

}  // namespace

ProgressLine::ProgressLine(bool shown) : shown_(shown) {}

void ProgressLine::start(const std::string& recording) {
    recording_ = printable(recording);
    framesDone_ = 0;
    frameCount_.reset();
    started_ = std::chrono::steady_clock::now();
    drawn_ = started_;
    drawnLength_ = 0;
}

void ProgressLine::update(long framesDone, std::optional<long> frameCount) {
    framesDone_ = framesDone;
    frameCount_ = frameCount;
    // start() sets drawn_ to the start time, so the first draw comes 200 ms into a recording, not
    // at its first frame.
    if (shown_ && std::chrono::steady_clock::now() - drawn_ >= kRedrawInterval) {
        draw();
    }
}

void ProgressLine::finish() {
    if (!shown_) {
        return;
    }
    draw();
    std::fputc('\n', stderr);
    drawnLength_ = 0;
}

void ProgressLine::clear() {
    if (!shown_ || drawnLength_ == 0) {
        return;
    }
    // A carriage return, as many blanks as the last line was long, then another carriage return
    // leave the cursor at the start of an empty line.
    std::fprintf(stderr, "\r%*s\r", static_cast<int>(drawnLength_), "");
    drawnLength_ = 0;
}

void ProgressLine::draw() {
    drawn_ = std::chrono::steady_clock::now();
    const double seconds = std::chrono::duration<double>(drawn_ - started_).count();
    // With no time passed the rate stays zero, so nothing is divided by zero.
    const double rate = seconds > 0 ? framesDone_ / seconds : 0;

    std::string line = recording_ + ": " + std::to_string(framesDone_);
    if (frameCount_) {
        line += " of " + std::to_string(*frameCount_);
    }
    char speed[48];
    std::snprintf(speed, sizeof speed, " frames, %.0f frames/s", rate);
    line += speed;
    // The time left is shown only when the count is known and not yet passed: 1000 of 4000 frames
    // at 250 frames/s gives 12 seconds, shown as 0:12.
    if (frameCount_ && rate > 0 && *frameCount_ >= framesDone_) {
        line += ", " + clockText(static_cast<long>((*frameCount_ - framesDone_) / rate)) + " left";
    }
    // Blanks cover the end of a longer line drawn before.
    const std::size_t length = line.size();
    if (length < drawnLength_) {
        line.append(drawnLength_ - length, ' ');
    }
    std::fprintf(stderr, "\r%s", line.c_str());
    std::fflush(stderr);
    // The unpadded length is kept, because the blanks already drawn beyond it need no covering
    // again.
    drawnLength_ = length;
}
