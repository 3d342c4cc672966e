/*
 * Creates a smooth progress bar inside a popup parent and checks that the CProgressCtrl members
 * reach the bar's messages and return its previous values. SetPos and OffsetPos give the old
 * position, SetStep the old step, and StepIt the position before stepping.
 */
#include <gtest/gtest.h>

#include "platform/mfc/handle_map.h"
#include "platform/mfc/mfc.h"

namespace {
namespace progress_ctrl_test {
namespace {

TEST(MfcProgressCtrlTest, MembersReachTheBarsMessages)
{
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "parent", WS_POPUP, 10, 10, 300, 100, nullptr, nullptr));
    CProgressCtrl bar;
    ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE | PBS_SMOOTH, CRect(10, 10, 210, 30), &parent, 49175));
    char name[32] = {};
    GetClassNameA(bar.m_hWnd, name, sizeof name);
    EXPECT_STREQ(name, "msctls_progress32");

    bar.SetRange32(0, 100000);
    int lower = -1;
    int upper = -1;
    bar.GetRange(lower, upper);
    EXPECT_EQ(lower, 0);
    EXPECT_EQ(upper, 100000);
    EXPECT_EQ(bar.SetPos(70000), 0);
    // 70000 + 50000 is clamped to the upper bound, 100000.
    EXPECT_EQ(bar.OffsetPos(50000), 70000);
    EXPECT_EQ(bar.GetPos(), 100000);
    // 10 is the bar's default step.
    EXPECT_EQ(bar.SetStep(25000), 10);
    // Stepping past the top wraps the bar back to the lower bound, 0.
    EXPECT_EQ(bar.StepIt(), 100000);
    EXPECT_EQ(bar.GetPos(), 0);
    bar.SetRange(10, 300);
    bar.GetRange(lower, upper);
    EXPECT_EQ(lower, 10);
    EXPECT_EQ(upper, 300);
    // The new range 10 to 300 moves position 0 up to the new lower bound.
    EXPECT_EQ(bar.GetPos(), 10);
    parent.DestroyWindow();
    // Clears the temporary objects the handle lookups created.
    platform::mfc::delete_temp_maps();
}

} // namespace

} // namespace progress_ctrl_test
} // namespace
