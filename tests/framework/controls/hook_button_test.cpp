/*
 * Tests how HookButton and HoverHookAdd/HoverHookRemove maintain theMouseHookWnds and the mouse
 * hook they share. SetUp switches to a virtual clock, registers the standard classes, creates a
 * popup parent with buttons 10 and 11, and records the current hook count as a baseline. TearDown
 * destroys the parent, clears any remaining entries, drops the temporary CWnd map and restores the
 * real clock. The tests check that an entry is added only when subclassing succeeds, that
 * destroying a button removes its entry with the hook going with the last one, and how the object
 * forms handle duplicates and nullptr.
 */
#include "framework/controls/hook_button.h"

#include <gtest/gtest.h>

#include "platform/win32/base/clock.h"
#include "platform/win32/controls/standard_classes.h"
#include "platform/win32/user/mouse_hooks.h"

namespace {
namespace hook_button_test {
namespace {

using platform::user::mouse_hook_count;

class HookButtonTest : public testing::Test {
protected:
    void SetUp() override
    {
        platform::base::use_virtual_clock(100000, 1'700'000'000'000);
        platform::controls::register_standard_classes();
        m_hWndParent = CreateWindowExA(0, "Static", "", WS_POPUP | WS_VISIBLE, 50, 50, 300, 200, nullptr, nullptr,
                                       nullptr, nullptr);
        for (int id : {10, 11})
            CreateWindowExA(0, "Button", "Knopf", WS_CHILD | WS_VISIBLE, 10 + (id - 10) * 100, 10, 80, 24,
                            m_hWndParent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
        // Hook counts are compared against this baseline rather than against zero.
        m_nHooks = mouse_hook_count();
    }

    void TearDown() override
    {
        DestroyWindow(m_hWndParent);
        // Passing nullptr empties the whole registry, as the last test shows, so entries left by a
        // failed test do not leak into the next.
        HoverHookRemove(nullptr);
        CWnd::DeleteTempMap();
        platform::base::use_real_clock();
    }

    /// How many registry entries hold the window.
    static int Entries(HWND hWnd)
    {
        int nCount = 0;
        // Counts every entry for the window, so duplicates show up, as when HoverHookAdd is called
        // twice.
        for (int i = 0; i < theMouseHookWnds.GetCount(); ++i)
            nCount += theMouseHookWnds.GetAt(i).m_hWnd == hWnd;
        return nCount;
    }

    CWnd* Parent() const { return CWnd::FromHandle(m_hWndParent); }

    HWND m_hWndParent = nullptr;
    std::size_t m_nHooks = 0;
};

TEST_F(HookButtonTest, RegistersOnlyWhenSubclassingSucceeds)
{
    HookButton missing;
    // There is no item 99, so subclassing fails and neither an entry nor a hook may appear.
    EXPECT_FALSE(missing.SubclassDlgItem(99, Parent()));
    EXPECT_TRUE(theMouseHookWnds.IsEmpty());
    EXPECT_EQ(mouse_hook_count(), m_nHooks);

    HookButton button;
    ASSERT_TRUE(button.SubclassDlgItem(10, Parent()));
    EXPECT_EQ(Entries(button.m_hWnd), 1);
    EXPECT_EQ(mouse_hook_count(), m_nHooks + 1);

    // The window already has its object: no second subclassing, no second entry.
    HookButton again;
    // Button 10 already has an object, so a second subclass fails and the entry count stays at 1.
    EXPECT_FALSE(again.SubclassDlgItem(10, Parent()));
    EXPECT_EQ(Entries(button.m_hWnd), 1);
}

TEST_F(HookButtonTest, DestroyingUnregistersAndTheHookGoesWithTheLast)
{
    HookButton first;
    HookButton second;
    ASSERT_TRUE(first.SubclassDlgItem(10, Parent()));
    ASSERT_TRUE(second.SubclassDlgItem(11, Parent()));
    HWND hWndSecond = second.m_hWnd;
    EXPECT_EQ(theMouseHookWnds.GetCount(), 2);

    first.DestroyWindow();
    EXPECT_EQ(theMouseHookWnds.GetCount(), 1);
    EXPECT_EQ(Entries(hWndSecond), 1);
    EXPECT_EQ(mouse_hook_count(), m_nHooks + 1);

    // Destroyed with its parent, the last button takes the hook with it.
    DestroyWindow(m_hWndParent);
    EXPECT_TRUE(theMouseHookWnds.IsEmpty());
    EXPECT_EQ(mouse_hook_count(), m_nHooks);
    EXPECT_EQ(second.m_hWnd, nullptr);
}

TEST_F(HookButtonTest, WindowObjectFormsMatchTheHandleForms)
{
    CWnd* pButton = CWnd::FromHandle(GetDlgItem(m_hWndParent, 11));
    // Each add makes its own entry, and removing by object takes away one. Removing with nullptr
    // clears the rest, and adding nullptr still installs a hook.
    ASSERT_TRUE(HoverHookAdd(pButton));
    ASSERT_TRUE(HoverHookAdd(pButton));
    EXPECT_EQ(Entries(pButton->m_hWnd), 2);
    HoverHookRemove(pButton);
    EXPECT_EQ(Entries(pButton->m_hWnd), 1);
    HoverHookRemove(nullptr);
    EXPECT_TRUE(theMouseHookWnds.IsEmpty());
    EXPECT_EQ(mouse_hook_count(), m_nHooks);
    ASSERT_TRUE(HoverHookAdd(nullptr));
    EXPECT_EQ(mouse_hook_count(), m_nHooks + 1);
}

} // namespace

} // namespace hook_button_test
} // namespace
