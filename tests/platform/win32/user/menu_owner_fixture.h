#pragma once

// What the menu tests share: a visible, focused owner window, and the helpers that run scripted
// input through the menu loops and find the items of an open level.

#include <vector>

#include <gtest/gtest.h>

#include "platform/win32/user/nested_loop.h"
#include "tests/platform/win32/user/window_spy.h"
#include "tests/support/headless/menu_script.h"

namespace menu_test {

class MenuOwnerTest : public window_test::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        owner = create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, { 100, 100, 700, 500 });
        ASSERT_NE(owner, nullptr);
        SetFocus(owner);
        window_test::pump();
        clear();
    }

    void TearDown() override
    {
        // The release of the key that ended a menu loop comes after it.
        EXPECT_TRUE(platform::user::script::run_to_end());
        WindowTest::TearDown();
    }

    /// The centre of an item of an open level, in the level window's client coordinates.
    static POINT item_centre(HMENU menu, UINT position)
    {
        RECT r {};
        EXPECT_TRUE(GetMenuItemRect(nullptr, menu, position, &r));
        POINT centre { (r.left + r.right) / 2, (r.top + r.bottom) / 2 };
        ScreenToClient(platform::user::menu_level_window(menu), &centre);
        return centre;
    }

    /// Runs what is left of the script (the menu loops it starts run inside it, and key releases
    /// after the key that ended a loop come last), then dispatches what the choices posted.
    static void run_script()
    {
        bool done = false;
        platform::user::script::then([&] { done = true; });
        ASSERT_TRUE(platform::user::run_nested_loop([&] { return done; }, "menu test"));
        window_test::pump();
    }

    /// The commands the owner received, in order.
    std::vector<window_test::Entry> commands() const { return entries({ WM_COMMAND }, owner); }

    HWND owner = nullptr;
};

} // namespace menu_test
