// Integer fields read as formatted input of "%d" reads them, refused with the
// framework's message, and written in decimal.

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "platform/api/window.h"
#include "platform/api/window_text.h"
#include "platform/testing/message_box_recorder.h"
#include "platform/testing/testing.h"
#include "tests/platform/test_dialog.h"

namespace {

constexpr char kNotAnInteger[] = "Geben Sie eine ganze Zahl ein.";

class DataExchangeTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(dialog.Create(kTestDialog)); }

    void type(int field, const std::string& text) {
        platform::testing::setControlText(dialog.m_hWnd, field, text.c_str());
    }

    std::string textOf(int field) const {
        return platform::testing::controlText(dialog.m_hWnd, field);
    }

    platform::testing::MessageBoxRecorder messages;
    TestDialog dialog;
};

TEST_F(DataExchangeTest, InitialisationWritesTheMembersInDecimal) {
    EXPECT_EQ(textOf(kFirstField), "111");
    EXPECT_EQ(textOf(kSecondField), "222");

    dialog.first = -5;
    dialog.second = INT_MIN;
    dialog.UpdateData(FALSE);

    EXPECT_EQ(textOf(kFirstField), "-5");
    EXPECT_EQ(textOf(kSecondField), "-2147483648");
}

struct AcceptedText {
    std::string text;
    int value;
};

class AcceptedTextTest : public DataExchangeTest,
                         public ::testing::WithParamInterface<AcceptedText> {};

TEST_P(AcceptedTextTest, GivesTheLeadingNumber) {
    type(kFirstField, GetParam().text);
    type(kSecondField, "5");

    EXPECT_TRUE(dialog.UpdateData(TRUE));
    EXPECT_EQ(dialog.first, GetParam().value);
    EXPECT_EQ(dialog.second, 5);
    EXPECT_TRUE(messages.shown().empty());
}

INSTANTIATE_TEST_SUITE_P(Texts, AcceptedTextTest,
                         ::testing::Values(AcceptedText{"12abc", 12}, AcceptedText{"42", 42},
                                           AcceptedText{"  \t 42", 42}, AcceptedText{"-17", -17},
                                           AcceptedText{"+8", 8}, AcceptedText{"007", 7},
                                           AcceptedText{"0x1F", 0}, AcceptedText{"3 4", 3},
                                           AcceptedText{"2147483647", INT_MAX},
                                           AcceptedText{"-2147483648", INT_MIN},
                                           // Beyond the 32-bit range the nearest end of it.
                                           AcceptedText{"2147483648", INT_MAX},
                                           AcceptedText{"99999999999999999999999", INT_MAX},
                                           AcceptedText{"-99999999999999999999999", INT_MIN},
                                           // The 63rd character is still read.
                                           AcceptedText{std::string(62, ' ') + "9", 9}));

class RefusedTextTest : public DataExchangeTest,
                        public ::testing::WithParamInterface<std::string> {};

TEST_P(RefusedTextTest, IsReportedAndStopsTheExchange) {
    type(kFirstField, GetParam());
    type(kSecondField, "5");

    EXPECT_FALSE(dialog.UpdateData(TRUE));

    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text, kNotAnInteger);
    EXPECT_EQ(dialog.first, 111);
    EXPECT_EQ(dialog.second, 222) << "the field after a refused one is not read";
    EXPECT_EQ(platform::testing::focusedControlId(dialog.m_hWnd), kFirstField);
    EXPECT_EQ(platform::testing::selectedText(GetDlgItem(dialog.m_hWnd, kFirstField)), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Texts, RefusedTextTest,
                         ::testing::Values("", "   ", "abc", "-", "+", "- 5", "+-5", "x12",
                                           // Only the first 63 characters are read.
                                           std::string(63, ' ') + "5"));

TEST_F(DataExchangeTest, FieldsBeforeARefusedOneKeepTheirNewValues) {
    type(kFirstField, "7");
    type(kSecondField, "seven");

    EXPECT_FALSE(dialog.UpdateData(TRUE));

    EXPECT_EQ(dialog.first, 7);
    EXPECT_EQ(dialog.second, 222);
    EXPECT_EQ(platform::testing::focusedControlId(dialog.m_hWnd), kSecondField);
    EXPECT_EQ(platform::testing::selectedText(GetDlgItem(dialog.m_hWnd, kSecondField)), "seven");
}

}  // namespace
