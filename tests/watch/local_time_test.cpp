#include "watch/local_time.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>

namespace {

// 2026-01-15 12:00:00.250 UTC and 2026-07-15 12:00:00.250 UTC.
constexpr std::chrono::milliseconds kWinter{1768478400250};
constexpr std::chrono::milliseconds kSummer{1784116800250};

struct Zone {
    const char* tz;
    const char* winter;
    const char* summer;
};

class LocalTimeText : public ::testing::TestWithParam<Zone> {
  protected:
    void SetUp() override {
        ::setenv("TZ", GetParam().tz, 1);
        ::tzset();
    }
    void TearDown() override {
        ::unsetenv("TZ");
        ::tzset();
    }
};

TEST_P(LocalTimeText, GivesTheLocalTimeWithItsOffset) {
    EXPECT_EQ(localTimeText(std::chrono::system_clock::time_point(kWinter)), GetParam().winter);
    EXPECT_EQ(localTimeText(std::chrono::system_clock::time_point(kSummer)), GetParam().summer);
}

INSTANTIATE_TEST_SUITE_P(
    Zones, LocalTimeText,
    ::testing::Values(Zone{"UTC0", "2026-01-15T12:00:00.250+00:00",
                           "2026-07-15T12:00:00.250+00:00"},
                      Zone{"CET-1CEST,M3.5.0,M10.5.0/3", "2026-01-15T13:00:00.250+01:00",
                           "2026-07-15T14:00:00.250+02:00"},
                      Zone{"NST3:30NDT,M3.2.0,M11.1.0", "2026-01-15T08:30:00.250-03:30",
                           "2026-07-15T09:30:00.250-02:30"}));

}  // namespace
