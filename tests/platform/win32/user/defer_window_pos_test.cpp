/*
 * Checks the deferred window-positioning calls. Positions queued on a step from
 * BeginDeferWindowPos take effect only at EndDeferWindowPos, and a later entry for the same window
 * replaces the earlier one. Bad handles or counts fail, and rectangles are read back in the
 * parent's client coordinates.
 */
#include <gtest/gtest.h>

#include "platform/win32/user/defer_window_pos.h"
#include "tests/platform/win32/user/window_spy.h"

namespace {
namespace defer_window_pos_test {
namespace {

using window_test::WindowTest;

using DeferWindowPosTest = WindowTest;

RECT rect_in_parent(HWND hwnd)
{
    RECT r;
    GetWindowRect(hwnd, &r);
    // The RECT is passed as its two corner POINTs, so both corners move from screen coordinates
    // into the parent's client coordinates.
    MapWindowPoints(nullptr, GetParent(hwnd), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

TEST_F(DeferWindowPosTest, PositionsApplyTogetherAtTheEnd)
{
    HWND parent = create(WS_OVERLAPPEDWINDOW, nullptr, { 0, 0, 400, 300 });
    HWND a = create(WS_CHILD | WS_VISIBLE, parent, { 0, 0, 10, 10 });
    HWND b = create(WS_CHILD | WS_VISIBLE, parent, { 0, 0, 10, 10 });
    ASSERT_TRUE(parent && a && b);

    // The count of 1 is below the three entries queued next, and the step must still accept all of
    // them.
    HDWP step = BeginDeferWindowPos(1);
    ASSERT_TRUE(step);
    step = DeferWindowPos(step, a, nullptr, 5, 5, 50, 20, SWP_NOZORDER);
    step = DeferWindowPos(step, b, nullptr, 5, 30, 60, 20, SWP_NOZORDER);
    // A second position for the same window replaces the first.
    step = DeferWindowPos(step, a, nullptr, 7, 8, 70, 20, SWP_NOZORDER);
    ASSERT_TRUE(step);
    RECT untouched = rect_in_parent(a);
    // a was made 10 wide at x 0, so its right edge stays 10 until the step ends.
    EXPECT_EQ(untouched.right, 10) << "nothing moves before the end";

    EXPECT_TRUE(EndDeferWindowPos(step));
    RECT ra = rect_in_parent(a);
    RECT rb = rect_in_parent(b);
    EXPECT_EQ(ra.left, 7);
    EXPECT_EQ(ra.top, 8);
    // Left 7 plus width 70 gives 77; had the first entry for a survived, left 5 plus width 50
    // would give 55.
    EXPECT_EQ(ra.right, 77);
    EXPECT_EQ(rb.top, 30);
    EXPECT_EQ(rb.right, 65);
}

TEST_F(DeferWindowPosTest, ANonWindowEndsTheStep)
{
    HDWP step = BeginDeferWindowPos(2);
    ASSERT_TRUE(step);
    // A handle that is no window makes DeferWindowPos return null instead of the step.
    EXPECT_EQ(DeferWindowPos(step, reinterpret_cast<HWND>(0x7FFF0), nullptr, 0, 0, 1, 1, 0), nullptr);
    EXPECT_FALSE(EndDeferWindowPos(nullptr));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    // A negative count is refused with no step at all.
    EXPECT_EQ(BeginDeferWindowPos(-1), nullptr);
}

} // namespace

} // namespace defer_window_pos_test
} // namespace
