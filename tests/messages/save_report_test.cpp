#include "messages/save_report.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

using namespace std::chrono_literals;

SaveReport::Clock::time_point fakeNow;

SaveReport::Clock::time_point readFakeClock() {
    return fakeNow;
}

class SaveReportTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fakeNow = SaveReport::Clock::time_point(100s);
        stream_ = open_memstream(&text_, &size_);
        ASSERT_NE(stream_, nullptr);
    }
    void TearDown() override {
        std::fclose(stream_);
        std::free(text_);
    }

    std::string said() {
        std::fflush(stream_);
        return std::string(text_, size_);
    }

    static SaveOutcome failed(const std::string& name, std::errc error) {
        SaveOutcome outcome;
        outcome.fileName = name;
        outcome.error = std::make_error_code(error);
        return outcome;
    }

    std::FILE* stream_ = nullptr;
    char* text_ = nullptr;
    std::size_t size_ = 0;
};

TEST_F(SaveReportTest, AWrittenSnapshotSaysNothing) {
    SaveReport report("brelk", stream_, readFakeClock);
    SaveOutcome written;
    written.fileName = "xx1.jpg";
    EXPECT_FALSE(report.say(written));
    EXPECT_EQ(said(), "");
}

TEST_F(SaveReportTest, OneLineASecondCountingTheOnesHeldBack) {
    SaveReport report("brelk-scan", stream_, readFakeClock);
    const std::string full = std::make_error_code(std::errc::no_space_on_device).message();
    EXPECT_TRUE(report.say(failed("/cams/xx1.jpg", std::errc::no_space_on_device)));
    fakeNow += 400ms;
    EXPECT_TRUE(report.say(failed("/cams/xx2.jpg", std::errc::no_space_on_device)));
    fakeNow += 599ms;
    report.say(failed("/cams/xx3.jpg", std::errc::no_space_on_device));
    EXPECT_EQ(said(), "brelk-scan: /cams/xx1.jpg: " + full + "\n");

    fakeNow += 1ms;
    report.say(failed("/cams/xx4.jpg", std::errc::file_too_large));
    fakeNow += 5s;
    report.say(failed("/cams/xx5.jpg", std::errc::no_space_on_device));
    EXPECT_EQ(said(), "brelk-scan: /cams/xx1.jpg: " + full + "\n" + "brelk-scan: /cams/xx4.jpg: " +
                          std::make_error_code(std::errc::file_too_large).message() +
                          " (2 more snapshots not written since the line before)\n" +
                          "brelk-scan: /cams/xx5.jpg: " + full + "\n");
}

TEST_F(SaveReportTest, NameIsEscaped) {
    SaveReport report("brelk", stream_, readFakeClock);
    report.say(failed("out\x1b[2J/xx1.jpg", std::errc::permission_denied));
    EXPECT_EQ(said().rfind("brelk: out\\033[2J/xx1.jpg: ", 0), 0u) << said();
}

TEST_F(SaveReportTest, NoNumberLeftIsSaidOnce) {
    SaveReport report("brelk", stream_, readFakeClock);
    SaveOutcome none;
    none.noNumberLeft = true;
    EXPECT_TRUE(report.say(none));
    fakeNow += 10s;
    EXPECT_TRUE(report.say(none));
    EXPECT_EQ(said(), std::string("brelk: ") + kNoNumberLeft + "\n");
}

}  // namespace
