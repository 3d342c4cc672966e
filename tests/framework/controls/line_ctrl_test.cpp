/*
 * Tests CLineCtrl, which draws a line in its line colour along the middle of its longer side
 * (horizontal when square) over its background, and does not react to mouse presses. Each case
 * adds and subclasses a fresh item, repaints it and probes parent pixels relative to the item's
 * rectangle.
 */
#include "framework/controls/line_ctrl.h"

#include <gtest/gtest.h>

#include "tests/framework/controls/control_spy_parent.h"
#include "tests/framework/controls/self_delete_check.h"

namespace {
namespace line_ctrl_test {
namespace {

constexpr UINT kLineId = 1149;
constexpr COLORREF kBack = RGB(240, 240, 240);
constexpr COLORREF kLine = RGB(30, 90, 200);

using LineCtrlTest = ControlSpyTest;

TEST_F(LineCtrlTest, RunsAlongTheMiddleOfTheLongerSide)
{
    struct Case {
        const char* what;
        RECT rc;
        POINT onLine;     ///< client points
        POINT besideLine;
    };
    // A 100 x 10 item has its line at y = 5 with y = 4 clear. A 20 x 20 item counts as wide, with
    // the line at y = 10. A 10 x 100 item has a vertical line at x = 5.
    const Case cases[] = {
        {"wide: horizontal", {10, 10, 110, 20}, {50, 5}, {50, 4}},
        {"square: horizontal", {10, 10, 30, 30}, {3, 10}, {10, 11}},
        {"narrow: vertical", {10, 10, 20, 110}, {5, 50}, {6, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AddItem(kLineId, "", c.rc);
        CLineCtrl line;
        line.m_crBackground = kBack;
        line.m_crLine = kLine;
        line.m_nLineWidth = 1;
        ASSERT_TRUE(line.SubclassDlgItem(kLineId, &parent));
        line.Invalidate();
        EXPECT_EQ(Probe(c.rc.left + c.onLine.x, c.rc.top + c.onLine.y), kLine);
        EXPECT_EQ(Probe(c.rc.left + c.besideLine.x, c.rc.top + c.besideLine.y), kBack);
        line.DestroyWindow();
    }
}

TEST_F(LineCtrlTest, APressNeitherFocusesNorReports)
{
    // Focus is put on another item first, so the test can see that the press does not take it.
    HWND hOther = AddItem(70, "other", {200, 10, 260, 30});
    ::SetFocus(hOther);
    AddItem(kLineId, "", {10, 10, 110, 20});
    CLineCtrl line;
    ASSERT_TRUE(line.SubclassDlgItem(kLineId, &parent));
    line.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    line.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    // Processes waiting messages, so a command posted by the press would have arrived before the
    // checks.
    Pump();
    EXPECT_EQ(::GetFocus(), hOther);
    EXPECT_EQ(::GetCapture(), nullptr);
    EXPECT_TRUE(parent.m_Commands.empty());
    line.DestroyWindow();
}

TEST_F(LineCtrlTest, DeletesItselfOnlyWhenAsked)
{
    ExpectDeletesItselfOnlyWhenAsked<CLineCtrl>(&parent, 99);
}

} // namespace

} // namespace line_ctrl_test
} // namespace
