// The keys of a dialog: Esc and the close box cancel, Enter presses the
// focused button or runs OK, Tab walks the tab stops, F1 asks for help.

#include <gtest/gtest.h>

#include <QTimer>

#include "platform/api/window.h"
#include "platform/api/window_text.h"
#include "platform/testing/message_box_recorder.h"
#include "platform/testing/testing.h"
#include "tests/platform/test_dialog.h"

namespace {

using platform::testing::focusedControlId;
using platform::testing::kAlt;
using platform::testing::kControl;
using platform::testing::kShift;
using platform::testing::pressKey;

// The text the message box shows whenever help is asked for.
constexpr char kHelpUnavailable[] = "Die Hilfe konnte nicht aufgerufen werden.";

class DialogKeysTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(dialog.Create(kTestDialog)); }

    void focus(int control) { SetFocus(GetDlgItem(dialog.m_hWnd, control)); }

    // Declared before the dialog, so it is built first and destroyed last, recording boxes over
    // the dialog's whole life.
    platform::testing::MessageBoxRecorder messages;
    TestDialog dialog;
};

TEST_F(DialogKeysTest, TheFirstTabStopHasTheFocusAtTheStart) {
    EXPECT_EQ(focusedControlId(dialog.m_hWnd), kMappedButton);
}

TEST_F(DialogKeysTest, CancelKeysAndTheCloseBoxHideAModelessDialog) {
    // Each way runs on a shown dialog; the loop shows it again before the next.
    const std::function<void()> cancels[] = {
        [&] { pressKey(dialog.m_hWnd, VK_ESCAPE); },
        [&] { pressKey(dialog.m_hWnd, VK_F4, kAlt); },
        [&] { platform::testing::closeWindow(dialog.m_hWnd); },
    };
    for (const auto& cancel : cancels) {
        dialog.ShowWindow(SW_SHOW);
        cancel();
        EXPECT_FALSE(platform::testing::isVisible(dialog.m_hWnd));
        EXPECT_TRUE(IsWindow(dialog.m_hWnd)) << "a modeless dialog is hidden, not destroyed";
    }
}

TEST_F(DialogKeysTest, EnterPressesTheFocusedButtonAndTheDialogStays) {
    // The mapped button has the focus at the start, so Enter clicks it once.
    pressKey(dialog.m_hWnd, VK_RETURN);

    EXPECT_EQ(dialog.clicks, 1);
    EXPECT_TRUE(platform::testing::isVisible(dialog.m_hWnd));
}

TEST_F(DialogKeysTest, EnterInAFieldReadsTheFieldsAndHides) {
    focus(kSecondField);
    // Both fields are read on Enter, not only the focused one.
    platform::testing::setControlText(dialog.m_hWnd, kFirstField, "31");
    platform::testing::setControlText(dialog.m_hWnd, kSecondField, "32");

    pressKey(dialog.m_hWnd, VK_RETURN);

    EXPECT_EQ(dialog.first, 31);
    EXPECT_EQ(dialog.second, 32);
    EXPECT_FALSE(platform::testing::isVisible(dialog.m_hWnd));
}

TEST_F(DialogKeysTest, EnterWithARefusedFieldKeepsTheDialog) {
    focus(kFirstField);
    // Blanks are refused as a number, so one message box shows, the field gets the focus back with
    // its text selected, and the dialog stays.
    platform::testing::setControlText(dialog.m_hWnd, kSecondField, "   ");

    pressKey(dialog.m_hWnd, VK_RETURN);

    EXPECT_EQ(messages.shown().size(), 1u);
    EXPECT_TRUE(platform::testing::isVisible(dialog.m_hWnd));
    EXPECT_EQ(focusedControlId(dialog.m_hWnd), kSecondField);
    EXPECT_EQ(platform::testing::selectedText(GetDlgItem(dialog.m_hWnd, kSecondField)), "   ");
}

TEST_F(DialogKeysTest, TabWalksTheTabStopsInTemplateOrderAndSelectsFields) {
    std::vector<int> forwards;
    for (int i = 0; i < 3; ++i) {
        pressKey(dialog.m_hWnd, VK_TAB);
        forwards.push_back(focusedControlId(dialog.m_hWnd));
    }
    // The first field still holds first's starting value of 111, selected when Tab reached it.
    EXPECT_EQ(platform::testing::selectedText(GetDlgItem(dialog.m_hWnd, kFirstField)), "111");
    std::vector<int> backwards;
    for (int i = 0; i < 3; ++i) {
        pressKey(dialog.m_hWnd, VK_TAB, kShift);
        backwards.push_back(focusedControlId(dialog.m_hWnd));
    }

    // The text, the spins and the button without tab stop are left out.
    EXPECT_EQ(forwards, (std::vector<int>{kFirstField, kSecondField, kMappedButton}));
    // Backwards from the button, Shift+Tab wraps to the second field first.
    EXPECT_EQ(backwards, (std::vector<int>{kSecondField, kFirstField, kMappedButton}));
}

TEST_F(DialogKeysTest, F1AloneAsksForHelpWhichThisPlatformDoesNotHave) {
    focus(kFirstField);
    pressKey(dialog.m_hWnd, VK_F1, kShift);
    pressKey(dialog.m_hWnd, VK_F1, kControl);
    pressKey(dialog.m_hWnd, VK_F1, kAlt);
    // F1 with any of these modifiers asks for nothing.
    EXPECT_TRUE(messages.shown().empty());

    pressKey(dialog.m_hWnd, VK_F1);

    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text, kHelpUnavailable);
}

TEST(DialogKeysWithoutControlsTest, KeysGoToTheWindowAndItsDefaultAsksForHelp) {
    platform::testing::MessageBoxRecorder messages;
    TestDialog dialog(kBareDialog);
    ASSERT_TRUE(dialog.Create(kBareDialog));

    pressKey(dialog.m_hWnd, 'A');
    pressKey(dialog.m_hWnd, VK_F1);

    // Without controls the keys reach OnKeyDown, whose Default() passes F1 on to the handling that
    // asks for help.
    EXPECT_EQ(dialog.keys, (std::vector<UINT>{'A', VK_F1}));
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text, kHelpUnavailable);
}

TEST(DialogKeysWithoutControlsTest, AWindowThatSwallowsEscAndEnterStaysOpenButCloses) {
    TestDialog dialog(kBareDialog);
    dialog.swallowEscapeAndEnter = true;
    ASSERT_TRUE(dialog.Create(kBareDialog));

    pressKey(dialog.m_hWnd, VK_ESCAPE);
    pressKey(dialog.m_hWnd, VK_RETURN);
    EXPECT_TRUE(platform::testing::isVisible(dialog.m_hWnd));

    // Swallowing Esc and Enter leaves the close box working.
    platform::testing::closeWindow(dialog.m_hWnd);
    EXPECT_FALSE(platform::testing::isVisible(dialog.m_hWnd));
}

// A modal run is driven from inside the loop it runs. Should the driving
// fail to end it, the close box does after a while.
INT_PTR runModal(TestDialog& dialog, const std::function<void(HWND)>& whileRunning) {
    // A zero-delay timer fires only once DoModal's loop handles events, so whileRunning runs
    // inside the modal run against the window found by its template id.
    QTimer::singleShot(0, [&] { whileRunning(platform::testing::findDialog(kTestDialog)); });
    QTimer stuck;
    stuck.setSingleShot(true);
    QObject::connect(&stuck, &QTimer::timeout, [&] {
        ADD_FAILURE() << "the modal run did not end";
        platform::testing::closeWindow(dialog.m_hWnd);
    });
    // After 10000 ms the close box ends a run the driving left going; the timer dies with this
    // function, so it cannot fire after DoModal returns.
    stuck.start(10000);
    return dialog.DoModal();
}

TEST(ModalDialogTest, EscEndsTheRunWithCancelAndDestroysTheWindow) {
    TestDialog dialog;
    HWND window = nullptr;

    const INT_PTR result = runModal(dialog, [&](HWND running) {
        window = running;
        EXPECT_TRUE(platform::testing::isVisible(running));
        pressKey(running, VK_ESCAPE);
    });

    EXPECT_EQ(result, IDCANCEL);
    EXPECT_NE(window, nullptr);
    EXPECT_FALSE(IsWindow(window));
    // Ending a modal run destroys the window and clears m_hWnd.
    EXPECT_EQ(dialog.m_hWnd, nullptr);
}

TEST(ModalDialogTest, EnterInAFieldEndsTheRunWithOkAfterReadingTheFields) {
    TestDialog dialog;

    const INT_PTR result = runModal(dialog, [&](HWND running) {
        SetFocus(GetDlgItem(running, kSecondField));
        platform::testing::setControlText(running, kSecondField, "64");
        pressKey(running, VK_RETURN);
    });

    EXPECT_EQ(result, IDOK);
    // The second field's text was read into second before the run ended with OK.
    EXPECT_EQ(dialog.second, 64);
}

}  // namespace
