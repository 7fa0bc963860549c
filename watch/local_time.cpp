/*
 * Writes a time point as the local date and time, with milliseconds and the offset from UTC.
 */
#include "watch/local_time.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

std::string localTimeText(std::chrono::system_clock::time_point when) {
    // Flooring keeps the remainder within 0 to 999 ms even before the epoch: -0.25 s floors to -1
    // s, which leaves 750 ms.
    const auto whole = std::chrono::floor<std::chrono::seconds>(when);
    const std::time_t seconds = std::chrono::system_clock::to_time_t(whole);
    const long milliseconds = static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(when - whole).count());
    std::tm local{};
    // tm_gmtoff, read below, is filled in by localtime_r on glibc and the BSDs.
    localtime_r(&seconds, &local);
    // No zone lies more than a day from UTC; the bound lets the compiler
    // see that the text fits.
    const int offsetMinutes = static_cast<int>(local.tm_gmtoff / 60 % (24 * 60));
    // The sign is printed on its own, so an offset of -330 minutes becomes "-" and then 05:30.
    const int offset = std::abs(offsetMinutes);
    char text[96];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03ld%c%02d:%02d",
                  local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                  local.tm_min, local.tm_sec, milliseconds % 1000, offsetMinutes < 0 ? '-' : '+',
                  offset / 60, offset % 60);
    return text;
}
