#include "source/internal/frame_size_limit.h"

#include <gtest/gtest.h>

namespace {

struct SizeCase {
    const char* name;
    int width;
    int height;
    bool taken;
};

void PrintTo(const SizeCase& c, std::ostream* os) {
    *os << c.name;
}

class FrameSizeLimit : public ::testing::TestWithParam<SizeCase> {};

TEST_P(FrameSizeLimit, TakesWhatFitsAndSaysWhyNot) {
    const SizeCase c = GetParam();
    const std::string problem = frame_source::problemWithFrameSize(c.width, c.height);
    EXPECT_EQ(problem.empty(), c.taken) << problem;
    if (!c.taken) {
        EXPECT_EQ(problem.rfind("frames of " + std::to_string(c.width) + "x" +
                                    std::to_string(c.height) + " pixels, larger than",
                                0),
                  0u)
            << problem;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, FrameSizeLimit,
    ::testing::Values(SizeCase{"FullHd", 1920, 1080, true}, SizeCase{"Largest", 8192, 8192, true},
                      SizeCase{"OneRowMore", 8192, 8193, false},
                      SizeCase{"WidePanorama", 16384, 4096, true},
                      SizeCase{"TooWide", 16385, 16, false}, SizeCase{"TooTall", 16, 16385, false},
                      SizeCase{"ProbesSize", 30000, 30000, false},
                      // 32-bit multiplication would wrap this to a small number.
                      SizeCase{"WrapsIn32Bits", 65536, 65536, false}),
    [](const ::testing::TestParamInfo<SizeCase>& info) { return info.param.name; });

}  // namespace
