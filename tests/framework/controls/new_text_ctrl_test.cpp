/*
 * Checks how CNewTextCtrl paints its background and rounded frame. Each case subclasses a dialog
 * item on the spy parent from ControlSpyTest, sets the label's colour and frame fields, and
 * repaints. It then reads back screen pixels with Probe and the rectangles the parent was asked to
 * fill.
 */
#include "framework/controls/new_text_ctrl.h"

#include <gtest/gtest.h>

#include "tests/framework/controls/control_spy_parent.h"
#include "tests/framework/controls/self_delete_check.h"

namespace {
namespace new_text_ctrl_test {
namespace {

constexpr UINT kId = 31;
constexpr COLORREF kFrame = RGB(200, 0, 0);
constexpr COLORREF kFill = RGB(0, 0, 200);

using NewTextCtrlTest = ControlSpyTest;

TEST_F(NewTextCtrlTest, TransparentLabelAsksTheParentBeforeEveryDraw)
{
    AddItem(kId, "", {20, 30, 120, 50});
    CNewTextCtrl label;
    ASSERT_TRUE(label.SubclassDlgItem(kId, &parent));
    label.m_crBack = TRANSPARENT_BACKGROUND;
    label.Invalidate();
    // The first repaint goes through paint_and_present and the second through Invalidate plus
    // UpdateWindow. Each must ask the parent for its background once, which gives the expected
    // count of 2.
    platform::user::paint_and_present();
    label.Invalidate();
    label.UpdateWindow();
    ASSERT_EQ(parent.m_BackgroundRequests.size(), 2u);
    for (const CRect& rc : parent.m_BackgroundRequests)
        EXPECT_EQ(rc, CRect(20, 30, 120, 50));
    // Nothing of its own background: the parent's shows.
    EXPECT_EQ(Probe(21, 31), kParentBackground);

    // With an opaque fill the label must stop asking: the count stays at 2, and the fill now
    // covers the pixel where the parent's colour showed before.
    label.m_crBack = kFill;
    label.Invalidate();
    EXPECT_EQ(Probe(21, 31), kFill);
    EXPECT_EQ(parent.m_BackgroundRequests.size(), 2u);
}

TEST_F(NewTextCtrlTest, RoundedLabelsDrawTheirFrameByWidth)
{
    struct Case {
        const char* what;
        BOOL rounded;
        COLORREF frame;
        int width;
        COLORREF top;   ///< at the middle of the top row
        COLORREF inner; ///< at the middle, `width` rows down
        COLORREF corner;
    };
    // Each case probes four pixels: the middle of the top row, the last row the frame width
    // covers, the first row below it and the top-left corner. With width 3, rows 30 to 32 must
    // show the frame and row 33 the fill. A rounded label's corner shows the parent's background
    // unless the frame is wide enough to cover it.
    const Case cases[] = {
        {"square, frame ignored", FALSE, kFrame, 1, kFill, kFill, kFill},
        {"rounded without frame", TRUE, 0, 1, kFill, kFill, kParentBackground},
        {"rounded, thin frame", TRUE, kFrame, 1, kFrame, kFill, kParentBackground},
        {"rounded, wide frame", TRUE, kFrame, 3, kFrame, kFill, kFrame},
    };
    int left = 10;
    UINT nID = kId;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Side by side, so that no label shows through where another stood.
        AddItem(nID, "", {left, 30, left + 80, 60});
        CNewTextCtrl label;
        // Every case takes a fresh id, since the items of earlier cases stay on the parent.
        ASSERT_TRUE(label.SubclassDlgItem(nID++, &parent));
        label.m_crBack = kFill;
        label.m_bRounded = c.rounded;
        label.m_crFrame = c.frame;
        label.m_nFrameWidth = c.width;
        label.Invalidate();
        EXPECT_EQ(Probe(left + 40, 30), c.top);
        EXPECT_EQ(Probe(left + 40, 30 + c.width - 1), c.top);
        EXPECT_EQ(Probe(left + 40, 30 + c.width), c.inner);
        EXPECT_EQ(Probe(left, 30), c.corner);
        // Steps of 95 leave a 15-pixel gap after each 80-pixel label.
        left += 95;
    }
}

TEST_F(NewTextCtrlTest, DeletesItselfOnlyWhenAsked)
{
    ExpectDeletesItselfOnlyWhenAsked<CNewTextCtrl>(&parent, 99);
}

} // namespace

} // namespace new_text_ctrl_test
} // namespace
