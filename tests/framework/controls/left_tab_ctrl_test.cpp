/*
 * Tests CLeftTabCtrl, a vertical tab strip whose rows can come from the window text split at "|".
 * Make sets the colours, subclasses the item and paints once, because the font and the row metrics
 * are worked out while drawing. RowPoint gives a point in the middle of a row from the top offset
 * and the row height. The tests cover metrics derived from the font, tab text and hit testing,
 * press and release with capture loss and cancel, how the selected and hovered rows meet the frame
 * line, and icons from a strip that shift the text.
 */
#include "framework/controls/left_tab_ctrl.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "framework/base/x_font.h"
#include "tests/framework/controls/control_spy_parent.h"
#include "tests/framework/controls/fixtures/bitmap_ids.h"
#include "tests/framework/controls/self_delete_check.h"
#include "tests/support/artifact_path.h"

namespace {
namespace left_tab_ctrl_test {
namespace {

constexpr UINT kTabsId = 74;
constexpr RECT kRect {10, 10, 170, 290};
constexpr COLORREF kStrip = RGB(235, 235, 235);
constexpr COLORREF kRow = RGB(220, 230, 240);
constexpr COLORREF kHover = RGB(180, 200, 220);
constexpr COLORREF kSelected = RGB(255, 255, 255);
constexpr COLORREF kFrame = RGB(150, 20, 20);

class LeftTabCtrlTest : public ControlSpyTest {
protected:
    void Make(CLeftTabCtrl& tabs, LPCSTR caption = "Allgemein|Drucken|Ansicht")
    {
        AddItem(kTabsId, caption, kRect);
        tabs.m_crBackground = kStrip;
        tabs.m_crRowBack = kRow;
        tabs.m_crHoverBack = kHover;
        tabs.m_crSelectedBack = kSelected;
        tabs.m_crFrame = kFrame;
        ASSERT_TRUE(tabs.SubclassDlgItem(kTabsId, &parent));
        // Painting once fills in m_nRowHeight, m_nLeftMargin and the font, which the tests read
        // straight after Make.
        tabs.UpdateWindow();
    }

    static LPARAM RowPoint(const CLeftTabCtrl& tabs, int nRow)
    {
        // x = 30 lies inside every row; y is half a row below the row's top.
        return MAKELPARAM(30, tabs.m_nTopOffset + nRow * tabs.m_nRowHeight + tabs.m_nRowHeight / 2);
    }
};

TEST_F(LeftTabCtrlTest, RowHeightComesFromTheFontAndIsNeverBelowForty)
{
    struct Case {
        const char* what;
        int nPointSize; ///< 0: no face given
    };
    for (const Case& c : {Case {"9-point dialog font", 0}, Case {"30-point font", 300}}) {
        SCOPED_TRACE(c.what);
        TEXTMETRIC tm {};
        // The reference metrics for the no-face case use size 90, which the control is expected to
        // match when given no font.
        GetFontTextMetrics(tm, c.nPointSize == 0 ? 90 : c.nPointSize, nullptr);
        CLeftTabCtrl tabs;
        if (c.nPointSize != 0)
            GetDialogLogFont(tabs.m_lf, c.nPointSize);
        Make(tabs);
        // Text height plus external leading plus 12, but never less than 40; a height of 16 with
        // no leading gives 28, so the row is 40.
        EXPECT_EQ(tabs.m_nRowHeight, std::max(40, static_cast<int>(tm.tmHeight + tm.tmExternalLeading) + 12));
        // A margin of four thirds of the average character width, in integer maths: a width of 7
        // gives 9.
        EXPECT_EQ(tabs.m_nLeftMargin, tm.tmAveCharWidth * 4 / 3);
        EXPECT_NE(tabs.m_lf.lfFaceName[0], '\0'); // the draw fetched a font
        tabs.DestroyWindow();
    }
}

TEST_F(LeftTabCtrlTest, RowsComeFromTheWindowTextWhenNobodyFilledThem)
{
    CLeftTabCtrl tabs;
    Make(tabs);
    EXPECT_EQ(tabs.GetTabText(1), "Drucken");
    // Indices past the last row or below 0 give empty text.
    EXPECT_EQ(tabs.GetTabText(3), "");
    EXPECT_EQ(tabs.GetTabText(-1), "");
    // The three rows end at 3 * height, so a point below them hits nothing.
    EXPECT_EQ(tabs.HitTest(CPoint(30, 3 * tabs.m_nRowHeight + 5)), -1);
    tabs.m_nTopOffset = 10;
    // With a top offset of 10, y = 5 lies above the first row, and y = 10 + height is the first
    // line of row 1.
    EXPECT_EQ(tabs.HitTest(CPoint(30, 5)), -1);
    EXPECT_EQ(tabs.HitTest(CPoint(30, 10 + tabs.m_nRowHeight)), 1);
    tabs.DestroyWindow();
}

TEST_F(LeftTabCtrlTest, EveryReleasePostsAndOnlyAReleaseOnThePressedRowSelects)
{
    enum class End { Release, CaptureLost, CancelMode };
    struct Case {
        const char* what;
        int pressed; ///< -1: below every row
        int released;
        End end;
        int selected;
        bool posted;
    };
    // Every release posts one command, wherever it lands. Only a release on the row that was
    // pressed changes the selection. Losing capture or a cancel posts nothing and keeps row 0
    // selected.
    const Case cases[] = {
        {"same row", 1, 1, End::Release, 1, true},
        {"another row", 1, 2, End::Release, 0, true},
        {"below every row", -1, -1, End::Release, 0, true},
        {"the selected row", 0, 0, End::Release, 0, true},
        {"capture taken away", 1, 1, End::CaptureLost, 0, false},
        {"cancelled", 1, 1, End::CancelMode, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CLeftTabCtrl tabs;
        tabs.m_nSelected = 0;
        Make(tabs);
        // y = 270 is the point the cases call below every row.
        const auto at = [&](int nRow) { return nRow >= 0 ? RowPoint(tabs, nRow) : MAKELPARAM(30, 270); };
        tabs.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at(c.pressed));
        EXPECT_EQ(tabs.m_Press.nHover, c.pressed);
        if (c.end == End::CaptureLost)
            parent.SetCapture();
        else if (c.end == End::CancelMode)
            tabs.SendMessage(WM_CANCELMODE);
        else
            tabs.SendMessage(WM_LBUTTONUP, 0, at(c.released));
        ::ReleaseCapture();
        // However the press ends, capture is dropped and no row stays marked as hovered.
        EXPECT_FALSE(tabs.m_Press.bCaptured);
        EXPECT_EQ(tabs.m_Press.nHover, -1);
        EXPECT_EQ(tabs.m_nSelected, c.selected);
        const std::vector<MSG> posted = parent.PeekPostedCommands();
        // The posted command carries the control ID in wParam and 0 in lParam.
        ASSERT_EQ(posted.size(), c.posted ? 1u : 0u);
        if (c.posted) {
            EXPECT_EQ(posted[0].wParam, kTabsId);
            EXPECT_EQ(posted[0].lParam, 0);
        }
        EXPECT_TRUE(parent.m_Commands.empty()); // the button procedure's click stays unsent
        tabs.DestroyWindow();
    }
}

TEST_F(LeftTabCtrlTest, TheSelectedRowCoversTheFrameLine)
{
    CLeftTabCtrl tabs;
    tabs.m_nSelected = 1;
    Make(tabs);
    const int h = tabs.m_nRowHeight;
    // The last client column, where the frame line runs down the strip's right edge.
    const int xLine = kRect.right - kRect.left - 1;
    // Beside the unselected row 0 the line shows, with the row colour just left of it. The
    // selected row 1 covers the line in its own colour and has frame lines at its top and bottom,
    // and below the rows the line shows again.
    EXPECT_EQ(Probe(kRect.left + xLine, kRect.top + h / 2), kFrame);
    EXPECT_EQ(Probe(kRect.left + xLine - 1, kRect.top + h / 2), kRow);
    EXPECT_EQ(Probe(kRect.left + xLine, kRect.top + h + h / 2), kSelected);
    EXPECT_EQ(Probe(kRect.left + 4, kRect.top + h), kFrame);         // its top line
    EXPECT_EQ(Probe(kRect.left + 4, kRect.top + 2 * h - 1), kFrame); // its bottom line
    EXPECT_EQ(Probe(kRect.left + xLine, kRect.top + 3 * h + 5), kFrame);
    EXPECT_TRUE(RenderToPng(parent.m_hWnd, test_support::artifact_path("left-tab-ctrl.png").c_str()));

    // Hovering row 2 paints it in the hover colour, and moving below every row brings back the row
    // colour.
    tabs.SendMessage(WM_MOUSEMOVE, 0, RowPoint(tabs, 2));
    EXPECT_EQ(Probe(kRect.left + 4, kRect.top + 2 * h + 4), kHover);
    tabs.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(30, 270));
    EXPECT_EQ(Probe(kRect.left + 4, kRect.top + 2 * h + 4), kRow);
    tabs.DestroyWindow();
}

TEST_F(LeftTabCtrlTest, IconsComeFromTheStripAndMoveTheText)
{
    CLeftTabCtrl tabs;
    Make(tabs);
    tabs.SetImageStrip(IDB_TEST_STRIP_89_CELLS);
    ASSERT_EQ(tabs.m_Images.GetImageCount(), 89);
    ASSERT_EQ(tabs.m_HoverImages.GetImageCount(), 89);
    tabs.m_nImages.Add(1); // row 0: image 0; the other rows have none but keep the indent
    const int h = tabs.m_nRowHeight;
    const int xIcon = tabs.m_nLeftMargin;
    const auto canvas = DrawnCanvas(tabs, 0);
    // The blue square fills the middle of the 24-pixel cell.
    EXPECT_NE(GetPixel(canvas->dc(), xIcon + 12, h / 2), kRow);
    EXPECT_EQ(GetPixel(canvas->dc(), xIcon + 12, h + h / 2), kRow);

    // Scans columns left to right inside a row, skipping two pixels at its top and bottom edges,
    // and returns the first x that is not the row colour, or -1.
    const auto firstInk = [&](const MemoryCanvas& drawn, int nRow) {
        for (int x = 0; x < 120; ++x) {
            for (int y = nRow * h + 2; y < (nRow + 1) * h - 2; ++y) {
                if (GetPixel(drawn.dc(), x, y) != kRow)
                    return x;
            }
        }
        return -1;
    };
    const int nIndented = firstInk(*canvas, 1);
    tabs.SetImageStrip(IDB_TEST_MISSING);
    EXPECT_EQ(tabs.m_Images.GetSafeHandle(), nullptr);
    // Without a strip the icon indent goes away, and the text in an icon-less row starts 32 pixels
    // further left.
    EXPECT_EQ(firstInk(*DrawnCanvas(tabs, 0), 1), nIndented - 32);
    tabs.DestroyWindow();
}

TEST_F(LeftTabCtrlTest, DeletesItselfOnlyWhenAsked)
{
    ExpectDeletesItselfOnlyWhenAsked<CLeftTabCtrl>(&parent, 99);
}

} // namespace

} // namespace left_tab_ctrl_test
} // namespace
