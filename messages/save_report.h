#pragma once

// The line a program gives on standard error for a snapshot it could not
// write, so that a full disk or a file-size limit does not pass unseen.

#include <chrono>
#include <cstdio>
#include <string>

#include "analysis/snapshot.h"

class SaveReport {
  public:
    using Clock = std::chrono::steady_clock;
    using Now = Clock::time_point (*)();

    explicit SaveReport(std::string program, std::FILE* stream = stderr, Now now = Clock::now);

    // Nothing for a snapshot that was written. One that was not gets the
    // line "program: name: reason", at most one a second: one that fails
    // sooner after the last line is counted, and the next line says how many
    // were not shown. That there is no number left is said once. True when
    // the snapshot was not written.
    bool say(const SaveOutcome& outcome);

  private:
    std::string program_;
    std::FILE* stream_;
    Now now_;
    bool lineGiven_ = false;
    Clock::time_point lastLine_;
    long heldBack_ = 0;
    bool noNumberLeftSaid_ = false;
};
