#pragma once

// One line of progress per recording on standard error, redrawn in place,
// and only while standard error is a terminal.

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

class ProgressLine {
  public:
    explicit ProgressLine(bool shown);

    void start(const std::string& recording);
    // Redraws the line, a few times a second at most.
    void update(long framesDone, std::optional<long> frameCount);
    // Draws the last state and ends the line.
    void finish();
    // Takes the line off the screen so that a message can stand there; the
    // next update draws it again.
    void clear();

  private:
    void draw();

    bool shown_;
    std::string recording_;
    long framesDone_ = 0;
    std::optional<long> frameCount_;
    std::chrono::steady_clock::time_point started_;
    std::chrono::steady_clock::time_point drawn_;
    std::size_t drawnLength_ = 0;
};
