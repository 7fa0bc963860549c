#pragma once

#include <chrono>
#include <string>

// `when` as the local date and time in ISO 8601 with milliseconds and the
// offset from UTC, e.g. "2026-03-29T02:30:00.250+02:00".
std::string localTimeText(std::chrono::system_clock::time_point when);
