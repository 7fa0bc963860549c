// Window handles stay safe to ask about after their windows are gone.

#include <gtest/gtest.h>

#include "platform/api/window.h"
#include "platform/testing/testing.h"
#include "tests/platform/test_dialog.h"

namespace {

TEST(WindowHandleTest, AGoneWindowAndItsControlsAreNoWindows) {
    TestDialog dialog;
    ASSERT_TRUE(dialog.Create(kTestDialog));
    const HWND window = dialog.m_hWnd;
    const HWND control = GetDlgItem(window, kFirstField);
    ASSERT_TRUE(IsWindow(window));
    ASSERT_TRUE(IsWindow(control));

    dialog.DestroyWindow();

    EXPECT_FALSE(IsWindow(window));
    EXPECT_FALSE(IsWindow(control));
    EXPECT_EQ(dialog.m_hWnd, nullptr);
    EXPECT_FALSE(platform::testing::isVisible(window));
    EXPECT_EQ(SendMessageA(window, WM_TIMER, 1, 0), 0);
}

TEST(WindowHandleTest, HandlesAreNeverReused) {
    TestDialog dialog;
    ASSERT_TRUE(dialog.Create(kTestDialog));
    const HWND first = dialog.m_hWnd;
    dialog.DestroyWindow();

    ASSERT_TRUE(dialog.Create(kTestDialog));

    EXPECT_NE(dialog.m_hWnd, first);
    EXPECT_FALSE(IsWindow(first));
}

TEST(WindowHandleTest, MadeUpHandlesAreNoWindows) {
    EXPECT_FALSE(IsWindow(nullptr));
    EXPECT_FALSE(IsWindow(reinterpret_cast<HWND>(std::uintptr_t{0xDEADBEEF})));
}

TEST(WindowHandleTest, AnOwnedWindowGoesWithItsOwner) {
    TestDialog owner(kBareDialog);
    ASSERT_TRUE(owner.Create(kBareDialog));
    TestDialog owned(kBareDialog);
    ASSERT_TRUE(owned.Create(kBareDialog, &owner));
    const HWND ownedWindow = owned.m_hWnd;

    owner.DestroyWindow();

    EXPECT_FALSE(IsWindow(ownedWindow));
    EXPECT_EQ(owned.m_hWnd, nullptr);
}

}  // namespace
