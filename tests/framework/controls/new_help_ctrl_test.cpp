/*
 * Tests a help pane that renders marked-up text with headings, bold, links, breaks and rules, plus
 * a collapse or expand button in a corner. Its hot spots are the button at index 0 and one entry
 * per link after it. Make adds the markup as a dialog item at (10, 10) on the spy parent and
 * subclasses it. Expected link positions come from measuring the plain text in the same UI font
 * the pane uses, offset by kTextLeft. HitTest and clicks map points to hot-spot indices, and a
 * click on a hot spot sends BN_CLICKED to the parent.
 */
#include "framework/controls/new_help_ctrl.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "framework/base/x_font.h"
#include "tests/framework/controls/control_spy_parent.h"
#include "tests/framework/controls/ink_box.h"
#include "tests/framework/controls/self_delete_check.h"
#include "tests/support/artifact_path.h"

namespace {
namespace new_help_ctrl_test {
namespace {

constexpr UINT kId = 90;
constexpr int kWidth = 200;
constexpr int kHeight = 160;
/// Where the text starts: 14 pixels in at 96 DPI.
constexpr int kTextLeft = 14;

class NewHelpCtrlTest : public ControlSpyTest {
protected:
    // The item is placed in parent coordinates, so the pane's client origin sits at the parent's
    // (10, 10). That is why parent probes add 10.
    void Make(CNewHelpCtrl& pane, LPCSTR text, int width = kWidth)
    {
        AddItem(kId, text, {10, 10, 10 + width, 10 + kHeight});
        ASSERT_TRUE(pane.SubclassDlgItem(kId, &parent));
    }

    static std::vector<CRect> HotSpots(const CNewHelpCtrl& pane)
    {
        std::vector<CRect> spots;
        // Index 0 is the button and each later index is a link, in text order.
        for (INT_PTR i = 0; i < pane.m_HotSpots.GetSize(); ++i)
            spots.emplace_back(pane.m_HotSpots.GetRect(i));
        return spots;
    }

    /// The pane's normal font measures the text this wide, and its line is this high.
    static int NormalWidth(LPCSTR text)
    {
        CXFont font;
        font.CreateUiFont(90, GetDialogFontName());
        CClientDC dc(nullptr);
        CFont* pOld = dc.SelectObject(&font);
        const int nWidth = dc.GetTextExtent(text).cx;
        dc.SelectObject(pOld);
        return nWidth;
    }
    static int NormalLine()
    {
        CXFont font;
        font.CreateUiFont(90, GetDialogFontName());
        CClientDC dc(nullptr);
        CFont* pOld = dc.SelectObject(&font);
        // The line height is the extent of "Abq", which has both ascender and descender, plus 2
        // pixels.
        const int nHeight = dc.GetTextExtent("Abq").cy + 2;
        dc.SelectObject(pOld);
        return nHeight;
    }
};

TEST_F(NewHelpCtrlTest, CollapsedPaneHasOnlyItsExpandButton)
{
    CNewHelpCtrl pane;
    Make(pane, "<b>Hilfe</b> mit <link>Verweis</link>");
    pane.m_bCollapsed = TRUE;
    const auto canvas = DrawnCanvas(pane, 0, RGB(1, 200, 3));
    // A collapsed pane keeps only its 16 x 16 button at the top left and records no links.
    EXPECT_EQ(HotSpots(pane), std::vector<CRect>({{1, 1, 17, 17}}));
    // The white background with the expand image (a red square in the test bitmap) and nothing
    // else: no text, no separator.
    const RECT ink = InkBox(canvas->dc(), {0, 0, kWidth, kHeight}, RGB(255, 255, 255));
    EXPECT_EQ(CRect(ink), CRect(5, 5, 13, 13));
    EXPECT_EQ(GetPixel(canvas->dc(), 9, 9), RGB(255, 0, 0));

    pane.DestroyWindow();

    // A transparent pane asks its parent for the background and leaves it showing around the image.
    CNewHelpCtrl transparent;
    Make(transparent, "Text");
    transparent.m_bCollapsed = TRUE;
    // With a transparent background the pane asks the parent to paint its own rect, given in
    // parent coordinates.
    transparent.m_crBack = TRANSPARENT_BACKGROUND;
    const auto shown = DrawnCanvas(transparent, 0, RGB(1, 200, 3));
    EXPECT_EQ(parent.m_BackgroundRequests, std::vector<CRect>({{10, 10, 10 + kWidth, 10 + kHeight}}));
    // Pixel (3, 3) is outside the image, so it keeps the colour the canvas was filled with.
    EXPECT_EQ(GetPixel(shown->dc(), 3, 3), RGB(1, 200, 3));
    EXPECT_EQ(GetPixel(shown->dc(), 9, 9), RGB(255, 0, 0));
}

TEST_F(NewHelpCtrlTest, LinksBecomeHotSpotsAfterTheButton)
{
    CNewHelpCtrl pane;
    Make(pane, "<h1>Hilfe</h1><br>Erst <link>eins</link> und <LINK>zwei</Link>.");
    pane.UpdateWindow();
    // A picture of the rendered pane is written for inspection. Nothing is compared against it.
    RenderToPng(parent.m_hWnd, test_support::artifact_path("help_pane.png").c_str());
    const std::vector<CRect> spots = HotSpots(pane);
    ASSERT_EQ(spots.size(), 3u);
    // Expanded, the button moves to the top right corner.
    EXPECT_EQ(spots[0], CRect(kWidth - 17, 1, kWidth - 1, 17));
    // The collapse image (a green square in the test bitmap) in the button's square.
    EXPECT_EQ(Probe(10 + kWidth - 9, 10 + 9), RGB(0, 255, 0));
    EXPECT_EQ(Probe(10 + kWidth - 15, 10 + 3), RGB(255, 255, 255));
    const int nLine = NormalLine();
    // Each link starts at the text margin plus the width of the words before it on its line. The
    // tags match without regard to case.
    const int nFirst = kTextLeft + NormalWidth("Erst ");
    const int nSecond = kTextLeft + NormalWidth("Erst eins und ");
    EXPECT_EQ(spots[1].left, nFirst);
    EXPECT_EQ(spots[2].left, nSecond);
    EXPECT_EQ(spots[1].top, spots[2].top);
    EXPECT_EQ(spots[1].Height(), nLine);
    EXPECT_GT(spots[1].top, 0);
    // The underlined links end where the next word starts.
    EXPECT_EQ(spots[1].right, nFirst + NormalWidth("eins"));
    EXPECT_EQ(pane.HitTest(spots[2].left + 2, spots[2].top + 2), 2);
    // Just right of the first link lies the plain word "und", which is not a hot spot.
    EXPECT_EQ(pane.HitTest(spots[1].right + 2, spots[1].top + 2), -1);
    EXPECT_EQ(pane.HitTest(kWidth - 5, 5), 0);
}

TEST_F(NewHelpCtrlTest, TokensPlaceTheLinkThatFollowsThem)
{
    const int nLine = NormalLine();
    struct Case {
        const char* text;
        int left;
        int top;
    };
    // A lone "<" and an unknown or unclosed tag print as text. One <br> moves a full line and each
    // further one half a line, with integer halving. A heading restarts the line. A rule moves the
    // following text 6 down and 4 left.
    const Case cases[] = {
        {"a < b<link>x</link>", kTextLeft + NormalWidth("a < b"), 0},
        {"<foo><link>x</link>", kTextLeft + NormalWidth("<foo>"), 0},
        {"<foo bar<link>x</link>", kTextLeft + NormalWidth("<foo bar"), 0},
        {"a<br><link>x</link>", kTextLeft, nLine},
        {"a<br><br><link>x</link>", kTextLeft, nLine + nLine / 2},
        {"a<br><br><br><link>x</link>", kTextLeft, nLine + nLine / 2 * 2},
        {"ab<h1><link>x</link>", kTextLeft, 0}, // a heading starts its line again
        {"<line><link>x</link>", kTextLeft - 4, 2 + 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CNewHelpCtrl pane;
        Make(pane, c.text);
        const auto canvas = DrawnCanvas(pane, 0);
        ASSERT_EQ(pane.m_HotSpots.GetSize(), 2);
        EXPECT_EQ(CRect(pane.m_HotSpots.GetRect(1)).TopLeft(), CPoint(c.left, c.top));
        // Only the rule case checks its pixels.
        if (std::strncmp(c.text, "<line>", 6) == 0) {
            // The rule reaches 4 pixels beyond the text on both sides.
            for (int x : {kTextLeft - 4, kWidth - 1})
                EXPECT_EQ(GetPixel(canvas->dc(), x, 2), pane.m_crLine) << x;
            // One pixel left of the rule is background again, so the rule starts exactly 4 pixels
            // left of the text.
            EXPECT_EQ(GetPixel(canvas->dc(), kTextLeft - 5, 2), RGB(255, 255, 255));
        }
        pane.DestroyWindow();
    }
}

TEST_F(NewHelpCtrlTest, WrappedLinkIsHitOnBothLinesButNotInTheGap)
{
    CNewHelpCtrl pane;
    // At width 120 the link cannot fit after "Ein Satz mit" and must wrap.
    Make(pane, "Ein Satz mit <link>einem langen Verweis</link> und Rest", 120);
    DrawnCanvas(pane, 0);
    ASSERT_EQ(pane.m_HotSpots.GetSize(), 2);
    const CRect link(pane.m_HotSpots.GetRect(1));
    // A wrapped link is kept in one rect: left is its start on the first line, right its end on
    // the last line, and top and bottom span both lines.
    ASSERT_LT(link.right, link.left) << "the link must wrap";
    const int nFirstLine = link.top + 4;
    const int nLastLine = link.bottom - 4;
    struct Case {
        const char* what;
        CPoint pt;
        int expected;
    };
    // On the first line a hit runs from the start to the right edge. On the last line it runs from
    // the left edge to the end. Below the rect nothing is hit.
    const Case cases[] = {
        {"first line, at the start", {link.left + 2, nFirstLine}, 1},
        {"first line, near the right edge", {100, nFirstLine}, 1},
        {"first line, left of the start", {link.left - 4, nFirstLine}, -1},
        {"last line, at the left edge", {1, nLastLine}, 1},
        {"last line, right of the end", {link.right + 4, nLastLine}, -1},
        {"below the link", {link.right - 2, link.bottom + 2}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(pane.HitTest(c.pt.x, c.pt.y), c.expected);
    }
}

TEST_F(NewHelpCtrlTest, AWordWiderThanTheLineStaysWhereThePenIs)
{
    CNewHelpCtrl pane;
    // At 80 pixels the word is wider than a line. It is neither broken nor moved down, but starts
    // at the margin of the first line and runs past the edge.
    Make(pane, "<link>Donaudampfschifffahrtsgesellschaft</link>", 80);
    DrawnCanvas(pane, 0);
    ASSERT_EQ(pane.m_HotSpots.GetSize(), 2);
    const CRect link(pane.m_HotSpots.GetRect(1));
    EXPECT_EQ(link.TopLeft(), CPoint(kTextLeft, 0));
    EXPECT_GT(link.right, 80);
}

TEST_F(NewHelpCtrlTest, ClicksReportHotSpotsAndSwallowPlainText)
{
    CNewHelpCtrl pane;
    Make(pane, "Erst <link>eins</link> und mehr Text");
    pane.UpdateWindow();
    const CRect link(pane.m_HotSpots.GetRect(1));
    struct Case {
        const char* what;
        CPoint pt;
        int hotSpot;
    };
    // The plain-text point lies on the link's line but left of it, in "Erst".
    const Case cases[] = {
        {"button", {kWidth - 8, 8}, 0},
        {"link", link.CenterPoint(), 1},
        {"plain text", {kTextLeft + 2, link.CenterPoint().y}, -1},
        {"empty area", {100, 120}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        parent.m_Commands.clear();
        // Down and up at the same point make one click. Only a hot spot records an index and sends
        // a command.
        pane.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(c.pt.x, c.pt.y));
        pane.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(c.pt.x, c.pt.y));
        EXPECT_EQ(pane.m_nClickedHotSpot, c.hotSpot);
        EXPECT_EQ(parent.m_Commands.size(), c.hotSpot >= 0 ? 1u : 0u);
        if (!parent.m_Commands.empty()) {
            // The command carries BN_CLICKED in the high word and the pane's ID in the low word.
            EXPECT_EQ(parent.m_Commands[0].wParam, MAKEWPARAM(kId, BN_CLICKED));
        }
    }
}

TEST_F(NewHelpCtrlTest, DeletesItselfOnlyWhenAsked)
{
    // ID 99 keeps the self-deletion check's pane apart from kId.
    ExpectDeletesItselfOnlyWhenAsked<CNewHelpCtrl>(&parent, 99);
}

} // namespace

} // namespace new_help_ctrl_test
} // namespace
