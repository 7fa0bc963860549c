#include "messages/printable.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "messages/problem_line.h"

namespace {

struct PrintableCase {
    const char* name;
    std::string given;
    std::string printed;
};

void PrintTo(const PrintableCase& c, std::ostream* os) {
    *os << c.name;
}

class Printable : public ::testing::TestWithParam<PrintableCase> {};

TEST_P(Printable, LeavesOutEveryPasswordAndEscapes) {
    EXPECT_EQ(printable(GetParam().given), GetParam().printed);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Printable,
    ::testing::Values(
        PrintableCase{"PlainTextAsItIs", "garden.mkv: no such file", "garden.mkv: no such file"},
        PrintableCase{"UriWithoutUserAsItIs", "rtsp://cam:554/live", "rtsp://cam:554/live"},
        PrintableCase{"UserAndPassword", "rtsp://admin:pw@cam:554/live", "rtsp://cam:554/live"},
        PrintableCase{"QuotedInsideAText",
                      "--threshold: 'rtsp://admin:pw@cam/live' is not a whole number",
                      "--threshold: 'rtsp://cam/live' is not a whole number"},
        PrintableCase{"UriEndingTheText", "unexpected argument 'http://u:pw@cam'",
                      "unexpected argument 'http://cam'"},
        PrintableCase{"TwoUris", "rtsp://a:pw1@one/x and rtsps://b:pw2@two/y",
                      "rtsp://one/x and rtsps://two/y"},
        PrintableCase{"AtSignsInThePassword", "rtsp://admin:p@ss@w:rd@cam/x", "rtsp://cam/x"},
        PrintableCase{"LineBreakInTheUserInformation", "rtsp://admin:pw1\n@cam/a", "rtsp://cam/a"},
        PrintableCase{"LineBreakAfterThePassword", "rtsp://admin:pw1@cam/a\nb", "rtsp://cam/a\\nb"},
        PrintableCase{"AtSignInThePathKept", "http://cam/snap@1.jpg", "http://cam/snap@1.jpg"},
        PrintableCase{"AddressWithoutSchemeKept", "mail admin@cam", "mail admin@cam"},
        PrintableCase{"SchemeAfterOtherText", "--source=rtsp://admin:pw@cam/x",
                      "--source=rtsp://cam/x"},
        PrintableCase{"ControlCharactersEscaped", "bad\nname\x1b[2J.mkv",
                      "bad\\nname\\033[2J.mkv"}),
    [](const ::testing::TestParamInfo<PrintableCase>& info) { return info.param.name; });

std::string lineOf(void (*say)(std::FILE*)) {
    std::FILE* stream = std::tmpfile();
    say(stream);
    std::rewind(stream);
    std::string text;
    for (int c; (c = std::fgetc(stream)) != EOF;) {
        text += static_cast<char>(c);
    }
    std::fclose(stream);
    return text;
}

// Both the subject and the reason may quote what the user gave.
TEST(ProblemLine, QuotesTheSubjectAndTheReasonPrintably) {
    EXPECT_EQ(lineOf([](std::FILE* stream) {
                  sayProblem(stream, "brelk-scan", "rtsp://admin:pw@cam/a\nb",
                             "no decoder for 'rtsp://admin:pw@cam/a'\a");
              }),
              "brelk-scan: rtsp://cam/a\\nb: no decoder for 'rtsp://cam/a'\\a\n");
    EXPECT_EQ(lineOf([](std::FILE* stream) {
                  sayProblem(stream, "brelk-watch", "unexpected argument 'rtsp://admin:pw@cam'");
              }),
              "brelk-watch: unexpected argument 'rtsp://cam'\n");
}

}  // namespace
