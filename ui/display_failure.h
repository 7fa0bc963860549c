#pragma once

// A window system that cannot start, for want of a display or of the
// platform asked for, ends the program with one line instead of Qt's abort.
// Free of Qt.

// While it lives, Qt's messages are held back, and a failure to open the
// display says so on standard error and ends the process with exit code 1.
// When it goes, the window system is up and the held messages are shown.
class DisplayFailureGuard {
  public:
    explicit DisplayFailureGuard(const char* programPath);
    ~DisplayFailureGuard();
    DisplayFailureGuard(const DisplayFailureGuard&) = delete;
    DisplayFailureGuard& operator=(const DisplayFailureGuard&) = delete;
};
