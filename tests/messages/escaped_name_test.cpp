#include "messages/escaped_name.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct EscapeCase {
    const char* name;
    std::string raw;
    std::string printed;
};

void PrintTo(const EscapeCase& c, std::ostream* os) {
    *os << c.name;
}

class EscapedName : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(EscapedName, PrintsNothingATerminalActsOn) {
    EXPECT_EQ(escapedName(GetParam().raw), GetParam().printed);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EscapedName,
    ::testing::Values(EscapeCase{"PlainNameAsItIs", "garden-01.mkv", "garden-01.mkv"},
                      EscapeCase{"EscapeSequence", "/nonexistent/\x1b[2Jx.avi",
                                 "/nonexistent/\\033[2Jx.avi"},
                      EscapeCase{"LineBreaksAndTab", "a\r\nb\tc", "a\\r\\nb\\tc"},
                      EscapeCase{"DeleteAndBell", "a\x7f\a", "a\\177\\a"},
                      EscapeCase{"Backslash", "c:\\cams", "c:\\\\cams"},
                      EscapeCase{"NulInside", std::string("a\0b", 3), "a\\000b"},
                      EscapeCase{"Utf8AsItIs", "Gr\xc3\xbc\xc3\x9f \xe2\x82\xac \xf0\x9f\x93\xb7",
                                 "Gr\xc3\xbc\xc3\x9f \xe2\x82\xac \xf0\x9f\x93\xb7"},
                      EscapeCase{"C1ControlInUtf8",
                                 "a\xc2\x9b"
                                 "2J",
                                 "a\\302\\2332J"},
                      EscapeCase{"LoneC1Byte",
                                 "a\x9b"
                                 "2J",
                                 "a\\2332J"},
                      EscapeCase{"CutShortCharacter", "a\xe2\x82", "a\\342\\202"},
                      EscapeCase{"OverlongSlash", "\xc0\xaf", "\\300\\257"},
                      EscapeCase{"Surrogate", "\xed\xa0\x80", "\\355\\240\\200"}),
    [](const ::testing::TestParamInfo<EscapeCase>& info) { return info.param.name; });

}  // namespace
