/*
 * Checks the hover hook registry kept by `HoverHookAdd` and `HoverHookRemove`. Once a registered
 * window has been entered, leaving it should post that window one WM_MOUSEMOVE whose point lies
 * outside its client area, and the entry's `m_bHovered` flag should follow the pointer. The
 * fixture inherits the input spy's `move`, `pump` and `received` helpers and filters a window's
 * received moves down to those outside its client area. The last test counts installed mouse hooks
 * to show that the hook is installed by the first registration and removed with the last.
 */
#include "framework/controls/mouse_hook_wnd.h"

#include <gtest/gtest.h>

#include "platform/win32/user/mouse_hooks.h"
#include "tests/platform/win32/user/input_spy.h"

namespace {
namespace mouse_hook_wnd_test {
namespace {

using input_test::Seen;
using input_test::handler;
using input_test::seen;
using platform::user::mouse_hook_count;

class MouseHookWndTest : public input_test::InputTest {
protected:
    void TearDown() override
    {
        // The tests index `theMouseHookWnds` from 0, so one test's registrations must not carry
        // over into the next.
        HoverHookRemove(nullptr);
        input_test::InputTest::TearDown();
    }

    /// The moves `hwnd` received whose point lies outside its client area: the ones the hook posts.
    std::vector<Seen> leave_moves(HWND hwnd)
    {
        RECT client{};
        GetClientRect(hwnd, &client);
        std::vector<Seen> result;
        for (const Seen& s : received(hwnd, { WM_MOUSEMOVE })) {
            // GET_X_LPARAM and GET_Y_LPARAM sign-extend, so a leave point left of or above the
            // window comes out negative and PtInRect rejects it.
            if (!PtInRect(&client, { GET_X_LPARAM(s.lParam), GET_Y_LPARAM(s.lParam) }))
                result.push_back(s);
        }
        return result;
    }
};

TEST_F(MouseHookWndTest, LeavingPostsOneMoveOutsideTheClientArea)
{
    ASSERT_TRUE(HoverHookAdd(left));
    move(150, 130); // inside left
    pump();
    // The leave move should carry this first outside point; the two further moves outside must add
    // none.
    move(350, 250); // over the top-level only
    pump();
    move(360, 250);
    pump();
    move(370, 250);
    pump();

    const std::vector<Seen> leaves = leave_moves(left);
    ASSERT_EQ(leaves.size(), 1u);
    // The posted move carries no button or key state.
    EXPECT_EQ(leaves[0].wParam, 0u);
    // The expected point assumes the client origin of `left` lies at screen (110, 110), so (350,
    // 250) maps to (240, 140).
    EXPECT_EQ(GET_X_LPARAM(leaves[0].lParam), 350 - 110);
    EXPECT_EQ(GET_Y_LPARAM(leaves[0].lParam), 250 - 110);
    EXPECT_FALSE(theMouseHookWnds.GetAt(0).m_bHovered);
}

TEST_F(MouseHookWndTest, NoMoveWithoutAnEnter)
{
    ASSERT_TRUE(HoverHookAdd(left));
    // The pointer never entered `left`, so `m_bHovered` was never set and there is nothing to
    // leave.
    move(350, 250);
    pump();
    move(360, 250);
    pump();
    EXPECT_TRUE(leave_moves(left).empty());
}

TEST_F(MouseHookWndTest, AdjacentWindowsHandOverTheHover)
{
    ASSERT_TRUE(HoverHookAdd(left));
    ASSERT_TRUE(HoverHookAdd(right));
    move(205, 130); // left, 5 px from the shared edge
    pump();
    move(215, 130); // right
    pump();

    EXPECT_EQ(leave_moves(left).size(), 1u);
    EXPECT_TRUE(leave_moves(right).empty());
    EXPECT_FALSE(theMouseHookWnds.GetAt(0).m_bHovered);
    EXPECT_TRUE(theMouseHookWnds.GetAt(1).m_bHovered);
    // The window entered hears of it through its own move.
    const std::vector<Seen> own = received(right, { WM_MOUSEMOVE });
    // Exactly one move, the real one at (215, 130); the hook adds nothing to a window it enters.
    ASSERT_EQ(own.size(), 1u);
    EXPECT_EQ(GET_X_LPARAM(own[0].lParam), 5);
}

TEST_F(MouseHookWndTest, HookLivesFromTheFirstEntryToTheLast)
{
    const std::size_t hooks = mouse_hook_count();
    HoverHookRemove(nullptr);
    EXPECT_EQ(mouse_hook_count(), hooks) << "removing from an empty registry installs nothing";

    ASSERT_TRUE(HoverHookAdd(left));
    // Registering the same window twice makes two entries, so the count below is 3.
    ASSERT_TRUE(HoverHookAdd(left));
    ASSERT_TRUE(HoverHookAdd(right));
    // Three registrations share a single hook.
    EXPECT_EQ(mouse_hook_count(), hooks + 1);
    EXPECT_EQ(theMouseHookWnds.GetCount(), 3);

    HoverHookRemove(left);
    EXPECT_EQ(theMouseHookWnds.GetCount(), 2) << "a window registered twice keeps its second entry";
    EXPECT_EQ(theMouseHookWnds.GetAt(0).m_hWnd, left);
    HoverHookRemove(left);
    // The entry for `right` remains, so the hook stays installed.
    EXPECT_EQ(mouse_hook_count(), hooks + 1);
    HoverHookRemove(right);
    EXPECT_TRUE(theMouseHookWnds.IsEmpty());
    EXPECT_EQ(mouse_hook_count(), hooks);

    // A registry entry read out of range is the empty spare.
    EXPECT_EQ(theMouseHookWnds.GetAt(5).m_hWnd, nullptr);

    ASSERT_TRUE(HoverHookAdd(nullptr));
    EXPECT_EQ(mouse_hook_count(), hooks + 1) << "a null window only installs the hook";
    EXPECT_TRUE(theMouseHookWnds.IsEmpty());
}

} // namespace

} // namespace mouse_hook_wnd_test
} // namespace
