/*
 * Tests a preview control that draws a page document into its client area. Without a document it
 * shows only the background, and outside scrolling mode it fits the page by flags. In scrolling
 * mode it stretches the page to the client width and scrolls it vertically. The fixture subclasses
 * a 200 x 150 dialog item with a paint-counting subclass and sets the background and page colours.
 * Paint invalidates, updates and pumps so probes read settled pixels. Scroll tests first enter
 * scrolling mode through StartScrolling and then send WM_VSCROLL and WM_MOUSEWHEEL straight to the
 * control.
 */
#include "framework/controls/new_dc_preview.h"

#include <gtest/gtest.h>

#include "tests/framework/controls/control_spy_parent.h"

namespace {
namespace new_dc_preview_test {
namespace {

constexpr UINT kPreviewId = 100;
constexpr COLORREF kBackground = RGB(0x30, 0x60, 0x90);
constexpr COLORREF kPageColor = RGB(0xFF, 0xFF, 0xF0);
// One wheel notch, the WHEEL_DELTA step; the wheel test expects each notch to move the page by 24
// pixels.
constexpr int kWheelNotch = 120;

/// Counts its paints, to see the layout settle.
class CountingPreview : public CNewDCPreview {
public:
    // Reset to zero by a test just before the paints it wants to count, so only the paints of one
    // layout pass are seen.
    int m_nPaints = 0;
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override
    {
        ++m_nPaints;
        // Forwarding to the base keeps the drawing unchanged; only the count is added.
        CNewDCPreview::DrawItem(lpDrawItemStruct);
    }
};

class NewDCPreviewTest : public ControlSpyTest {
protected:
    void SetUp() override
    {
        ControlSpyTest::SetUp();
        AddItem(kPreviewId, "", {0, 0, 200, 150});
        // ASSERT stops SetUp here if the dialog item cannot be subclassed, so no later step
        // touches a window that does not exist.
        ASSERT_TRUE(preview.SubclassDlgItem(kPreviewId, &parent));
        preview.m_crBackground = kBackground;
        document.m_crPage = kPageColor;
    }
    void TearDown() override
    {
        // The subclassed window goes before the spy parent that holds it is torn down.
        preview.DestroyWindow();
        ControlSpyTest::TearDown();
    }

    void Paint()
    {
        // Invalidate and UpdateWindow force a synchronous WM_PAINT, and Pump then handles what the
        // paint queued, such as the relayout after a scroll bar shows or hides.
        preview.Invalidate();
        preview.UpdateWindow();
        Pump();
    }
    CRect Client()
    {
        CRect rc;
        preview.GetClientRect(&rc);
        return rc;
    }
    void Resize(int cx, int cy)
    {
        // Only the window size changes. The client can end up narrower than cx once a vertical
        // scroll bar shows.
        preview.SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER);
        Paint();
    }
    /// Scrolling mode over a portrait page, laid out.
    void StartScrolling()
    {
        preview.m_pDocument = &document;
        preview.m_bScrolling = TRUE;
        Paint();
        // The scroll tests need room to move. An A4 page at a client width of about 183 is about
        // 258 high, against a client 150 high.
        ASSERT_GT(Maximum(), 20);
    }
    // The scroll range is the part of the page below the client. For example, a 258-high page in a
    // 150-high client gives 108.
    int Maximum() { return preview.m_rcPage.Height() - Client().Height(); }
    // The low word carries the scroll code and the high word the thumb position, which only the
    // thumb codes read.
    void Scroll(UINT nCode, UINT nPos = 0) { preview.SendMessage(WM_VSCROLL, MAKEWPARAM(nCode, nPos)); }
    // The delta sits in the high word of wParam. A positive delta scrolls towards the top of the
    // page.
    void Wheel(int nDelta) { preview.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, nDelta), 0); }

    CountingPreview preview;
    CPageDocument document;
};

TEST_F(NewDCPreviewTest, WithoutADocumentOnlyTheBackgroundShows)
{
    Paint();
    // Two corners and the centre of the 200 x 150 client must all be background.
    for (const POINT pt : {POINT {2, 2}, POINT {100, 75}, POINT {197, 147}})
        EXPECT_EQ(Probe(pt.x, pt.y), kBackground) << pt.x << "," << pt.y;
}

TEST_F(NewDCPreviewTest, OutsideScrollingModeThePageIsFittedByTheFlags)
{
    preview.m_pDocument = &document;
    // An A4 page fitted to 150 pixels of height is 106 wide, leaving 94 pixels beside it.
    struct Case {
        const char* name;
        UINT nFlags;
        int xPage;
        int xBackground;
    };
    // The page spans 47..153 when centred, 0..106 on the left and 94..200 on the right. Each probe
    // pair picks one x inside the page and one outside it.
    const Case cases[] = {
        {"centred", PAGE_FIT_CENTER, 100, 20},
        {"left", 0, 20, 180},
        {"right", PAGE_FIT_RIGHT | PAGE_FIT_CENTER_VERT, 180, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        preview.m_nFitFlags = c.nFlags;
        Paint();
        EXPECT_EQ(Probe(c.xPage, 75), kPageColor);
        EXPECT_EQ(Probe(c.xBackground, 75), kBackground);
    }
    // Outside scrolling mode there is no scroll range, and m_rcPage holds the whole client rather
    // than the fitted page.
    EXPECT_EQ(preview.GetScrollLimit(SB_VERT), 0);
    EXPECT_EQ(preview.m_rcPage, Client());
}

TEST_F(NewDCPreviewTest, AspectFollowsTheExtentOrA4)
{
    preview.m_pDocument = &document;
    struct Case {
        const char* name;
        RECT extent;
        BOOL bLandscape;
        double dRatio;
    };
    // Portrait gives height over width, for example 2970 / 2100. Landscape gives width over
    // height, so 1000 x 500 gives 2.0. A zero or negative extent falls back to the A4 ratio, or to
    // its reciprocal when landscape.
    const Case cases[] = {
        {"A4 extent, portrait", {0, 0, PAGE_A4_WIDTH, PAGE_A4_HEIGHT}, FALSE, 2970.0 / 2100.0},
        {"wide extent, landscape", {0, 0, 1000, 500}, TRUE, 2.0},
        {"no extent, portrait", {0, 0, 0, 0}, FALSE, 1.4142857142857144},
        {"no extent, landscape", {0, 0, 0, 0}, TRUE, 0.7070707070707071},
        {"negative extent", {0, 0, -5, 300}, FALSE, 1.4142857142857144},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        document.m_rcExtent = c.extent;
        preview.m_bLandscape = c.bLandscape;
        EXPECT_DOUBLE_EQ(preview.AspectRatio(), c.dRatio);
    }
}

TEST_F(NewDCPreviewTest, ScrollingModeSettlesAtTheNarrowerWidth)
{
    preview.m_pDocument = &document;
    preview.m_bScrolling = TRUE;
    // The width is taken before the first paint, while no scroll bar narrows the client yet.
    const int nWidthBefore = Client().Width();
    preview.m_nPaints = 0;
    Paint();
    // A second Pump handles a relayout that the paint's own pump may have posted.
    Pump();
    EXPECT_LT(Client().Width(), nWidthBefore); // the scroll bar appeared
    EXPECT_EQ(preview.m_rcPage.Width(), Client().Width());
    // The page height is the width times the ratio, truncated by the cast.
    EXPECT_EQ(preview.m_rcPage.Height(), static_cast<int>(Client().Width() * preview.AspectRatio()));
    EXPECT_EQ(preview.GetScrollLimit(SB_VERT), Maximum());
    const int nPaints = preview.m_nPaints;
    // The layout must settle in a few paints instead of repainting while the bar switches on and
    // off.
    EXPECT_LE(nPaints, 3);

    Paint(); // a settled layout paints once
    EXPECT_EQ(preview.m_nPaints, nPaints + 1);
    // The page fills the width: no background beside it.
    EXPECT_EQ(Probe(2, 75), kPageColor);
    // Four pixels in from the right edge is still inside the page, so the page covers the full
    // width.
    EXPECT_EQ(Probe(Client().right - 4, 75), kPageColor);
}

TEST_F(NewDCPreviewTest, APageThatFitsOnlyBesideTheBarKeepsTheBar)
{
    // Without the bar the page is higher than the pane; with it, not.
    const int nBar = GetSystemMetrics(SM_CXVSCROLL);
    constexpr double kA4 = 1.4142857142857144;
    // The height lies halfway between the page height at width 200 and at width 200 less the bar.
    // With a 17-pixel bar that is (282 + 258) / 2 = 270. The page then overflows without the bar
    // but fits beside it.
    const int nHeight = (static_cast<int>(200 * kA4) + static_cast<int>((200 - nBar) * kA4)) / 2;
    preview.m_pDocument = &document;
    preview.m_bScrolling = TRUE;
    document.m_rcExtent = {0, 0, 0, 0}; // A4
    Resize(200, nHeight);
    Pump();
    preview.m_nPaints = 0;
    Paint();
    Pump();
    // Exactly one paint shows the control does not flip the bar on and off.
    EXPECT_EQ(preview.m_nPaints, 1);
    EXPECT_EQ(Client().Width(), 200 - nBar);
    // A range of 1 keeps the bar showing although the page fits beside it.
    EXPECT_EQ(preview.GetScrollLimit(SB_VERT), 1);
}

TEST_F(NewDCPreviewTest, ScrollCodesMoveWithinTheRange)
{
    StartScrolling();
    const int nMax = Maximum();
    struct Case {
        const char* name;
        int nStart;
        UINT nCode;
        UINT nPos;
        int nExpected;
    };
    // A page step is 10 pixels (3 becomes 13) and a line step is 1. Each result is clamped to
    // 0..nMax. The thumb codes take nPos as the position, and SB_ENDSCROLL leaves the position
    // alone.
    const Case cases[] = {
        {"page down near the end", nMax - 4, SB_PAGEDOWN, 0, nMax},
        {"page down", 3, SB_PAGEDOWN, 0, 13},
        {"page up near the top", 4, SB_PAGEUP, 0, 0},
        {"line down", 5, SB_LINEDOWN, 0, 6},
        {"line down at the end", nMax, SB_LINEDOWN, 0, nMax},
        {"line up at the top", 0, SB_LINEUP, 0, 0},
        {"thumb track", 0, SB_THUMBTRACK, 17, 17},
        {"thumb position", 0, SB_THUMBPOSITION, 9, 9},
        {"end scroll", 7, SB_ENDSCROLL, 0, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The member and the bar are both set to the start, so the handler starts from matching
        // values.
        preview.m_nScrollPos = c.nStart;
        preview.SetScrollPos(SB_VERT, c.nStart);
        Scroll(c.nCode, c.nPos);
        EXPECT_EQ(preview.m_nScrollPos, c.nExpected);
        EXPECT_EQ(preview.GetScrollPos(SB_VERT), c.nExpected);
    }
}

TEST_F(NewDCPreviewTest, ScrollingMovesThePage)
{
    // A band across the page at the client's top edge shows only while it is scrolled to.
    constexpr COLORREF kBand = RGB(0xC0, 0x20, 0x20);
    StartScrolling();
    PageElement* pBand = document.AddElement();
    pBand->m_nKind = PAGE_ELEMENT_FILLED_RECT;
    pBand->m_crColor = kBand;
    // The band is 400 of the page's 2970 units high, about 34 pixels on a 258-pixel page. Pixel
    // row 10 lies on it at the top and below it once the page is scrolled to the end.
    pBand->m_Rect = {0, 0, PAGE_A4_WIDTH, 400};
    Paint();
    EXPECT_EQ(Probe(50, 10), kBand);
    Scroll(SB_THUMBPOSITION, static_cast<UINT>(Maximum()));
    EXPECT_EQ(Probe(50, 10), kPageColor);
}

TEST_F(NewDCPreviewTest, TheWheelScrollsOnlyAPortraitPageInScrollingMode)
{
    StartScrolling();
    preview.m_nScrollPos = 30;
    // From 30 one notch up moves 24 pixels to 6. The next notch clamps at 0, and one notch down
    // gives 24.
    Wheel(kWheelNotch);
    EXPECT_EQ(preview.m_nScrollPos, 6);
    Wheel(kWheelNotch);
    EXPECT_EQ(preview.m_nScrollPos, 0);
    Wheel(-kWheelNotch);
    EXPECT_EQ(preview.m_nScrollPos, 24);
    EXPECT_EQ(preview.GetScrollPos(SB_VERT), 24);

    // Neither a landscape page nor a control outside scrolling mode takes the wheel, so the
    // position stays at 24.
    preview.m_bLandscape = TRUE;
    Wheel(-kWheelNotch);
    EXPECT_EQ(preview.m_nScrollPos, 24);
    preview.m_bLandscape = FALSE;
    preview.m_bScrolling = FALSE;
    Wheel(-kWheelNotch);
    EXPECT_EQ(preview.m_nScrollPos, 24);
}

TEST_F(NewDCPreviewTest, AHigherPaneDropsTheScrollBarAndTheOldPosition)
{
    StartScrolling();
    Scroll(SB_THUMBPOSITION, static_cast<UINT>(Maximum()));
    ASSERT_GT(preview.m_nScrollPos, 0);
    // At 400 high even the 282-pixel page without a bar fits. The bar goes, the client gets its
    // full 200 width back and the old position resets to 0.
    Resize(200, 400);
    Pump();
    EXPECT_EQ(preview.m_nScrollPos, 0);
    EXPECT_EQ(preview.GetScrollLimit(SB_VERT), 0);
    EXPECT_EQ(Client().Width(), 200); // no scroll bar left
    EXPECT_EQ(preview.m_rcPage.top, 0);
}

} // namespace

} // namespace new_dc_preview_test
} // namespace
