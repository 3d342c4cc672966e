/*
 * Tests `CMyTabCtrl`, a tab strip subclassed onto an owner-drawn button whose window text lists
 * the captions separated by '|'. Drawing lays out `m_rcTabs` from the bold font's text extents,
 * the layout flags and the flat style, and `HitTest` reads those rectangles. The mouse handlers
 * make a tab current on press and report BN_CLICKED to the parent on release. SetUp overrides the
 * page background and tab base line theme colours so pixel probes can recognise them, and TearDown
 * copies the saved table back. `Make` adds the button, subclasses it and forces one paint, which
 * every test needs before reading tab rectangles.
 */
#include "framework/controls/my_tab_ctrl.h"

#include <gtest/gtest.h>

#include <array>

#include "framework/base/color_arithmetic.h"
#include "framework/base/x_font.h"
#include "framework/controls/theme_tables.h"
#include "tests/framework/controls/control_spy_parent.h"
#include "tests/framework/controls/self_delete_check.h"
#include "tests/support/artifact_path.h"

namespace {
namespace my_tab_ctrl_test {
namespace {

constexpr UINT kTabId = 1005;
constexpr RECT kRect {10, 10, 390, 50};
constexpr COLORREF kStrip = RGB(250, 250, 250);
constexpr COLORREF kBaseLine = RGB(200, 0, 0);
constexpr COLORREF kActive = RGB(0, 90, 160);
constexpr COLORREF kActiveText = RGB(255, 255, 0);

/// The width and height of a tab text in the strip's bold font.
CSize BoldExtent(LPCSTR text)
{
    CXFont bold;
    // Size 90 with the dialog font, the bold font the tests expect the strip to measure its
    // captions in.
    bold.CreateUiBoldFont(90, GetDialogFontName());
    HDC screen = ::GetDC(nullptr);
    CDC* pDC = CDC::FromHandle(screen);
    CFont* pOld = pDC->SelectObject(&bold);
    const CSize size = pDC->GetTextExtent(text);
    pDC->SelectObject(pOld);
    ::ReleaseDC(nullptr, screen);
    return size;
}

class MyTabCtrlTest : public ControlSpyTest {
protected:
    void SetUp() override
    {
        ControlSpyTest::SetUp();
        // Copies the global table so TearDown can restore every entry the test changed.
        m_savedColors = std::to_array(ThemeColors);
        ThemeColors[THEME_COLOR_PAGE_BACKGROUND] = kStrip;
        ThemeColors[THEME_COLOR_TAB_FIRST_LINE] = kBaseLine;
    }

    void TearDown() override
    {
        std::copy(m_savedColors.begin(), m_savedColors.end(), ThemeColors);
        ControlSpyTest::TearDown();
    }

    /// A subclassed strip on the parent, drawn once.
    void Make(CMyTabCtrl& tabs, LPCSTR text)
    {
        AddItem(kTabId, text, kRect);
        ASSERT_TRUE(tabs.SubclassDlgItem(kTabId, &parent));
        // Tab rectangles are laid out while drawing, so the strip must be painted once before they
        // can be read.
        tabs.UpdateWindow();
    }

    std::vector<WPARAM> Clicks() const
    {
        std::vector<WPARAM> clicks;
        for (const CSpyParent::Command& command : parent.m_Commands)
            clicks.push_back(command.wParam);
        return clicks;
    }

    std::array<COLORREF, THEME_COLOR_COUNT> m_savedColors {};
};

TEST_F(MyTabCtrlTest, LaysOutTheCaptionPartsOnTheChosenEdge)
{
    const int cx = kRect.right - kRect.left;
    const int cy = kRect.bottom - kRect.top;
    const CSize one = BoldExtent("One");
    const CSize two = BoldExtent("Second");
    struct Case {
        const char* what;
        int flags;
        BOOL flat;
        CRect first;
        CRect second;
    };
    // A bottom tab's top lies 8 above the text height from the bottom; with cy 40 and a text
    // height of 15, that gives 17.
    const int bottomTop = cy - one.cy - 8;
    // Classic tabs start at x 20 and are their text width plus 20, each starting where the
    // previous one ended, and stop at cy - 1. Flat tabs start at 0 and reach cy. Right-aligned
    // tabs run leftwards from cx - 20, and tabs on the top edge are their text height plus 9 tall,
    // capped at cy.
    const Case cases[] = {
        {"classic on the bottom", CMyTabCtrl::TAB_LAYOUT_BOTTOM, FALSE, {20, bottomTop, 40 + one.cx, cy - 1},
         {40 + one.cx, bottomTop, 60 + one.cx + two.cx, cy - 1}},
        {"flat from the left edge", CMyTabCtrl::TAB_LAYOUT_BOTTOM, TRUE, {0, bottomTop, 20 + one.cx, cy},
         {20 + one.cx, bottomTop, 40 + one.cx + two.cx, cy}},
        {"right-aligned", CMyTabCtrl::TAB_LAYOUT_BOTTOM | CMyTabCtrl::TAB_LAYOUT_RIGHT, FALSE,
         {cx - 40 - one.cx, bottomTop, cx - 20, cy - 1},
         {cx - 60 - one.cx - two.cx, bottomTop, cx - 40 - one.cx, cy - 1}},
        {"on the top edge", 0, FALSE, {20, 0, 40 + one.cx, std::min<int>(one.cy + 9, cy)},
         {40 + one.cx, 0, 60 + one.cx + two.cx, std::min<int>(two.cy + 9, cy)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CMyTabCtrl tabs;
        tabs.m_nLayoutFlags = c.flags;
        tabs.m_bFlatStyle = c.flat;
        Make(tabs, "One|Second");
        EXPECT_EQ(tabs.m_nTabCount, 2);
        // The TAB_LAYOUT_RIGHT flag is expected to set `m_bRightAligned`.
        EXPECT_EQ(tabs.m_bRightAligned, (c.flags & CMyTabCtrl::TAB_LAYOUT_RIGHT) != 0);
        EXPECT_EQ(tabs.m_rcTabs[0], c.first);
        EXPECT_EQ(tabs.m_rcTabs[1], c.second);
        tabs.DestroyWindow();
    }
}

TEST_F(MyTabCtrlTest, KeepsThirtyTabsAndLetsDisabledTabsTakeNoRoom)
{
    CString strCaption("0");
    // 31 captions, "0" to "30"; the strip is expected to keep 30 of them.
    for (int i = 1; i < 31; ++i)
        strCaption.AppendFormat("|%d", i);
    CMyTabCtrl tabs;
    // Set before `Make` because the layout happens during the first paint.
    tabs.m_bTabEnabled[1] = FALSE;
    Make(tabs, strCaption);
    EXPECT_EQ(tabs.m_nTabCount, 30);
    EXPECT_TRUE(tabs.m_rcTabs[1].IsRectEmpty());
    // The disabled tab takes no width, so tab 2 starts where tab 0 ends, while captions keep their
    // indices.
    EXPECT_EQ(tabs.m_rcTabs[2].left, tabs.m_rcTabs[0].right);
    EXPECT_EQ(tabs.m_strTabs[2], "2");
    EXPECT_EQ(tabs.HitTest(tabs.m_rcTabs[2].CenterPoint()), 2);
    tabs.DestroyWindow();
}

TEST_F(MyTabCtrlTest, HitsNothingFromASizeChangeUntilTheNextDraw)
{
    CMyTabCtrl tabs;
    // Before any paint there are no rectangles to hit.
    EXPECT_EQ(tabs.HitTest(CPoint(0, 0)), -1);
    Make(tabs, "One|Two");
    const CPoint inSecond = tabs.m_rcTabs[1].CenterPoint();
    EXPECT_EQ(tabs.HitTest(inSecond), 1);
    // SWP_NOREDRAW keeps the strip from painting, so the old rectangles are no longer used for
    // hits.
    tabs.SetWindowPos(nullptr, 0, 0, 300, 40, SWP_NOMOVE | SWP_NOZORDER | SWP_NOREDRAW);
    EXPECT_EQ(tabs.HitTest(inSecond), -1);
    tabs.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(inSecond.x, inSecond.y));
    tabs.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(inSecond.x, inSecond.y));
    // The click lands on no tab, so the current tab stays 0.
    EXPECT_EQ(tabs.m_nCurTab, 0);
    // The paint lays the tabs out again, and hits work once more.
    tabs.UpdateWindow();
    EXPECT_EQ(tabs.HitTest(tabs.m_rcTabs[1].CenterPoint()), 1);
    tabs.DestroyWindow();
}

TEST_F(MyTabCtrlTest, ClicksMakeTheTabCurrentAndReportOnlyAReleaseInside)
{
    enum class End { ReleaseInside, ReleaseOutside, CaptureLost };
    struct Case {
        const char* what;
        int pressed;
        End end;
        int current;
        bool clicked;
    };
    const Case cases[] = {
        {"another tab", 2, End::ReleaseInside, 2, true},
        {"the current tab", 0, End::ReleaseInside, 0, true},
        {"beside every tab", -1, End::ReleaseInside, 0, true},
        {"released outside", 2, End::ReleaseOutside, 0, false},
        {"capture taken away", 2, End::CaptureLost, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        parent.m_Commands.clear();
        CMyTabCtrl tabs;
        Make(tabs, "One|Two|Three");
        const CPoint at =
            c.pressed >= 0 ? tabs.m_rcTabs[static_cast<size_t>(c.pressed)].CenterPoint() : CPoint(360, 30);
        tabs.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
        // The press makes a tab current at once, before the release.
        EXPECT_EQ(tabs.m_nCurTab, c.pressed >= 0 ? c.pressed : 0);
        if (c.end == End::CaptureLost) {
            // The capture moves to the parent and is then released, so the strip receives
            // WM_CAPTURECHANGED.
            parent.SetCapture();
            ::ReleaseCapture();
        } else {
            // y 200 lies below the 40-pixel-high strip.
            const CPoint release = c.end == End::ReleaseInside ? at : CPoint(at.x, 200);
            tabs.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(release.x, release.y));
            tabs.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(release.x, release.y));
        }
        EXPECT_EQ(tabs.m_nCurTab, c.current);
        // BN_CLICKED in the high word and the control id in the low word, as WM_COMMAND carries
        // them.
        const std::vector<WPARAM> expected = c.clicked ? std::vector<WPARAM> {MAKEWPARAM(kTabId, BN_CLICKED)}
                                                       : std::vector<WPARAM> {};
        EXPECT_EQ(Clicks(), expected);
        tabs.DestroyWindow();
    }
}

TEST_F(MyTabCtrlTest, APressOnTheCurrentTabDrawsNoMoreThanAPressBesideTheTabs)
{
    struct CountingTabs : CMyTabCtrl {
        int nDraws = 0;
        void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override
        {
            ++nDraws;
            CMyTabCtrl::DrawItem(lpDrawItemStruct);
        }
    };
    const auto drawsForPress = [&](int nTab) {
        CountingTabs tabs;
        Make(tabs, "One|Two|Three");
        const CPoint at = nTab >= 0 ? tabs.m_rcTabs[static_cast<size_t>(nTab)].CenterPoint() : CPoint(360, 30);
        const int nBefore = tabs.nDraws;
        tabs.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
        tabs.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
        // Flushes pending paints so they are counted.
        tabs.UpdateWindow();
        const int nDraws = tabs.nDraws - nBefore;
        tabs.DestroyWindow();
        return nDraws;
    };
    // The button procedure draws the pushed look either way; only a new tab adds a draw of its own.
    const int nBeside = drawsForPress(-1);
    EXPECT_EQ(drawsForPress(0), nBeside);
    EXPECT_GT(drawsForPress(1), nBeside);
}

TEST_F(MyTabCtrlTest, FlatTabsFillTheCurrentAndTheHoverTabAndPickAReadableText)
{
    CMyTabCtrl tabs;
    tabs.m_bFlatStyle = TRUE;
    tabs.m_bHoverTracking = TRUE;
    tabs.m_crActive = kActive;
    tabs.m_crActiveText = kActiveText;
    // A light colour of tab 2's own, which should get dark text.
    tabs.m_crTabs[2] = RGB(240, 240, 150); // light: dark text
    Make(tabs, "MMMM|MMMM|MMMM");
    const auto probeFill = [&](int i) {
        const CRect& rc = tabs.m_rcTabs[static_cast<size_t>(i)];
        // Probes parent pixels 2 pixels inside the tab's top-left corner.
        return Probe(kRect.left + rc.left + 2, kRect.top + rc.top + 2);
    };
    const auto countText = [&](int i, COLORREF cr) {
        return CountDrawnColor(tabs, 0, tabs.m_rcTabs[static_cast<size_t>(i)], cr);
    };
    // Only the current tab is filled at first; the others show the strip background.
    EXPECT_EQ(probeFill(0), kActive);
    EXPECT_GT(countText(0, kActiveText), 0);
    EXPECT_EQ(probeFill(1), kStrip);
    EXPECT_EQ(probeFill(2), kStrip);

    const CPoint overSecond = tabs.m_rcTabs[1].CenterPoint();
    tabs.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(overSecond.x, overSecond.y));
    // A hovered tab is filled with its colour lightened by 40; tab 1 has no colour of its own, so
    // it takes the active colour.
    EXPECT_EQ(probeFill(1), AddToColor(kActive, 40));
    const CPoint overThird = tabs.m_rcTabs[2].CenterPoint();
    tabs.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(overThird.x, overThird.y));
    EXPECT_EQ(probeFill(1), kStrip);
    // Moving on restores tab 1 and fills tab 2 with its own colour lightened by 40.
    EXPECT_EQ(probeFill(2), AddToColor(RGB(240, 240, 150), 40));
    EXPECT_GT(countText(2, RGB(0x14, 0x14, 0x14)), 0);
    EXPECT_TRUE(RenderToPng(parent.m_hWnd, test_support::artifact_path("my-tab-ctrl-flat.png").c_str()));

    // Tab 0 is current; with a dark colour of its own, its text is expected in white.
    tabs.m_crTabs[0] = RGB(20, 60, 20); // dark: white text
    EXPECT_GT(countText(0, RGB(255, 255, 255)), 0);

    // The hook's leave move lies outside the strip.
    tabs.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(500, 5));
    // A point beyond the strip ends the hover.
    EXPECT_EQ(tabs.m_nHoverTab, -1);
    EXPECT_EQ(probeFill(2), kStrip);
    tabs.DestroyWindow();
}

TEST_F(MyTabCtrlTest, ClassicBaseLineRisesAroundTheCurrentTab)
{
    CMyTabCtrl tabs;
    Make(tabs, "One|Two|Three");
    const CRect rc = tabs.m_rcTabs[1];
    tabs.m_nCurTab = 1;
    tabs.Invalidate();
    // The base line runs along the strip's last client row, y = cy - 1.
    const int yBase = kRect.bottom - kRect.top - 1;
    EXPECT_EQ(Probe(kRect.left + 5, kRect.top + yBase), kBaseLine);
    // Around the current tab the line climbs its left side and runs 2 pixels above its top.
    EXPECT_EQ(Probe(kRect.left + rc.left, kRect.top + rc.top - 2 + 3), kBaseLine);     // up its left side
    EXPECT_EQ(Probe(kRect.left + rc.CenterPoint().x, kRect.top + rc.top - 2), kBaseLine); // over its top
    EXPECT_NE(Probe(kRect.left + rc.CenterPoint().x, kRect.top + yBase), kBaseLine);   // open below it
    // Right of the current tab the line resumes along the bottom, checked 12 pixels in from the
    // right end.
    EXPECT_EQ(Probe(kRect.right - 12, kRect.top + yBase), kBaseLine);
    EXPECT_TRUE(RenderToPng(parent.m_hWnd, test_support::artifact_path("my-tab-ctrl-classic.png").c_str()));
    tabs.DestroyWindow();
}

TEST_F(MyTabCtrlTest, DeletesItselfOnlyWhenAsked)
{
    ExpectDeletesItselfOnlyWhenAsked<CMyTabCtrl>(&parent, 99);
}

} // namespace

} // namespace my_tab_ctrl_test
} // namespace
