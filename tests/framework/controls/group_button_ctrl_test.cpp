/*
 * Tests CGroupButtonCtrl, a framed group box whose caption may hold the markers <fill>, <h1> and
 * <b> in any letter case and position. Each case adds a dialog item, subclasses it with fill and
 * frame colours, renders it into a memory canvas and probes the frame's top line, its left edge
 * and the centre. BoxTop works out where the top line must lie from the height of the caption
 * font. A second test compares caption pictures to show that moving the markers does not change
 * the caption, and the last checks self-deletion.
 */
#include "framework/controls/group_button_ctrl.h"

#include <gtest/gtest.h>

#include "framework/base/x_font.h"
#include "framework/controls/theme_tables.h"
#include "tests/framework/controls/control_spy_parent.h"
#include "tests/framework/controls/self_delete_check.h"

namespace {
namespace group_button_ctrl_test {
namespace {

constexpr UINT kGroupId = 73;
constexpr RECT kRect {10, 10, 210, 90};
constexpr COLORREF kCanvas = RGB(255, 255, 255);
constexpr COLORREF kFill = RGB(230, 240, 200);
constexpr COLORREF kFrame = RGB(200, 30, 30);

using GroupButtonCtrlTest = ControlSpyTest;

/// Where the box's top line lies for a caption font size.
int BoxTop(int nPointSize)
{
    CXFont font;
    font.CreateUiFont(nPointSize, GetDialogFontName());
    HDC screen = ::GetDC(nullptr);
    CDC* pDC = CDC::FromHandle(screen);
    CFont* pOld = pDC->SelectObject(&font);
    // Half the height of "A" plus one; a text height of 16, for example, puts the line at 9.
    const int nTop = pDC->GetTextExtent("A").cy / 2 + 1;
    pDC->SelectObject(pOld);
    ::ReleaseDC(nullptr, screen);
    return nTop;
}

TEST_F(GroupButtonCtrlTest, MarkersAnywhereFillTheBoxAndSizeTheCaption)
{
    const int nHeadingSize = ThemeMetrics[THEME_METRIC_HEADING_FONT_SIZE];
    struct Case {
        const char* caption;
        bool filled;
        int top;
    };
    // Captions without <h1> expect the line for size 85, and those with <h1> the line for the
    // theme's heading size. <fill> anywhere, even as the whole caption, fills the inside.
    const Case cases[] = {
        {"Titel", false, BoxTop(85)},
        {"<fill>Titel", true, BoxTop(85)},
        {"Ti<FILL>tel", true, BoxTop(85)},
        {"<h1>Titel<fill>", true, BoxTop(nHeadingSize)},
        {"Titel<h1>", false, BoxTop(nHeadingSize)},
        {"<fill>", true, BoxTop(85)},
    };
    const int cx = kRect.right - kRect.left;
    const int cy = kRect.bottom - kRect.top;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        AddItem(kGroupId, c.caption, kRect);
        CGroupButtonCtrl group;
        group.m_crFill = kFill;
        group.m_crFrame = kFrame;
        ASSERT_TRUE(group.SubclassDlgItem(kGroupId, &parent));
        const auto canvas = DrawnCanvas(group, 0, kCanvas);
        // Frame colour at c.top and canvas colour one row above pin the top line to exactly that
        // row.
        EXPECT_EQ(GetPixel(canvas->dc(), cx - 20, c.top), kFrame);
        EXPECT_EQ(GetPixel(canvas->dc(), cx - 20, c.top - 1), kCanvas);
        EXPECT_EQ(GetPixel(canvas->dc(), 0, cy / 2), kFrame);
        EXPECT_EQ(GetPixel(canvas->dc(), cx / 2, cy / 2), c.filled ? kFill : kCanvas);
        group.DestroyWindow();
    }
}

TEST_F(GroupButtonCtrlTest, MarkersLeaveTheSameCaptionWhereverTheyStand)
{
    const auto draw = [&](LPCSTR caption) {
        AddItem(kGroupId, caption, kRect);
        CGroupButtonCtrl group;
        group.m_crFill = kFill;
        EXPECT_TRUE(group.SubclassDlgItem(kGroupId, &parent));
        auto canvas = DrawnCanvas(group, 0, kCanvas);
        group.DestroyWindow();
        return canvas;
    };
    // <b> at the front and <B> at the end must give the same caption picture, showing that both
    // position and case are ignored.
    const auto front = draw("<b><fill>Kopf");
    const auto spread = draw("Ko<fill>pf<B>");
    const auto plain = draw("<fill>Kopf");
    const RECT caption {0, 0, kRect.right - kRect.left, 20};
    EXPECT_EQ(front->picture(kFill, caption), spread->picture(kFill, caption));
    // The plain caption has no <b>, so its picture must differ.
    EXPECT_NE(front->picture(kFill, caption), plain->picture(kFill, caption)); // bold differs
}

TEST_F(GroupButtonCtrlTest, DeletesItselfOnlyWhenAsked)
{
    ExpectDeletesItselfOnlyWhenAsked<CGroupButtonCtrl>(&parent, 99);
}

} // namespace

} // namespace group_button_ctrl_test
} // namespace
