/*
 * Tests a column strip control that draws marked-up cell texts, a free text and a one-pixel line.
 * The strip is subclassed onto an owner-drawn button of the spy parent. The fixture creates that
 * item and sets the strip's colours before subclassing, so each case starts with a 300 by 24
 * client and no columns. Every check renders the strip through its DrawItem into a memory canvas
 * and counts the pixels of one colour in an area. Column areas step by 101 pixels for 100-pixel
 * widths, so each column is followed by one pixel that no cell area covers.
 */
#include "framework/controls/column_wnd.h"

#include <gtest/gtest.h>

#include "tests/framework/controls/control_spy_parent.h"
#include "tests/framework/controls/self_delete_check.h"

namespace {
namespace column_wnd_test {
namespace {

constexpr UINT kStripId = 1160;
constexpr COLORREF kBack = RGB(230, 240, 250);
constexpr COLORREF kText = RGB(20, 20, 20);
constexpr COLORREF kLine = RGB(0, 90, 200);
constexpr COLORREF kRed = RGB(0xC0, 0, 0);
constexpr COLORREF kGreen = RGB(0, 0x78, 0);
// The client is 300 by 24 pixels, and every test area is derived from this rectangle.
constexpr RECT kStripRect = {10, 10, 310, 34};

class ColumnWndTest : public ControlSpyTest {
protected:
    void SetUp() override
    {
        ControlSpyTest::SetUp();
        // The strip can only subclass an existing child with this id; the colours are plain
        // fields, so they are set before subclassing.
        AddItem(kStripId, "", kStripRect);
        strip.m_crBackground = kBack;
        strip.m_crText = kText;
        strip.m_crLine = kLine;
        ASSERT_TRUE(strip.SubclassDlgItem(kStripId, &parent));
    }
    void TearDown() override
    {
        // The strip's window goes before the parent fixture tears down the parent it lives in.
        strip.DestroyWindow();
        ControlSpyTest::TearDown();
    }

    /// Three columns of 100 pixels with a text in each.
    void FillThreeColumns(const char* pszText)
    {
        // The count is set first because cells beyond it are not drawn (see the Reset case); each
        // call replaces the texts of the previous one.
        strip.SetColumnCount(3);
        for (int i = 0; i < 3; ++i) {
            strip.SetColumnWidth(i, 100);
            strip.SetText(i, pszText);
        }
    }

    // Draws the strip in item state 0 into a fresh canvas on each call, so a changed field shows
    // without any repaint.
    int Count(COLORREF cr, RECT area) { return CountDrawnColor(strip, 0, area, cr); }
    static RECT Client() { return {0, 0, kStripRect.right - kStripRect.left, kStripRect.bottom - kStripRect.top}; }
    /// The client below the top line.
    static RECT Body() { return {0, 1, Client().right, Client().bottom}; }

    CColumnWnd strip;
};

TEST_F(ColumnWndTest, DrawsCellTextsWithTheirMarkupColours)
{
    struct Case {
        const char* text;
        COLORREF ink;
    };
    // Colour tags match in either case and may follow another prefix; <big> and <h1> keep the
    // default text colour.
    const Case cases[] = {
        {"Summe 1234", kText},
        {"<red>Summe 1234", kRed},
        {"<RED>Summe 1234", kRed},
        {"<b><green>Summe 1234", kGreen},
        {"<big><h1>Summe <h1>1234", kText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        FillThreeColumns(c.text);
        // Column i starts at i * 101, which is 100 pixels of width plus one pixel between columns;
        // y starts at 1 to skip the top line.
        for (int i = 0; i < 3; ++i)
            EXPECT_GT(Count(c.ink, {i * 101, 1, i * 101 + 100, Client().bottom}), 0) << "column " << i;
    }
    // A colour tag is taken off, not spelled out: the same ink as the plain text.
    FillThreeColumns("Summe 1234");
    // Same text and font, so the red ink must cover exactly as many pixels as the plain ink; a tag
    // drawn as text would change the count.
    const int nPlain = Count(kText, {0, 1, 100, Client().bottom});
    FillThreeColumns("<red>Summe 1234");
    EXPECT_EQ(Count(kRed, {0, 1, 100, Client().bottom}), nPlain);
}

TEST_F(ColumnWndTest, ScrolledFullyLeftShowsOnlyBackgroundAndLine)
{
    FillThreeColumns("<b>Summe 1234");
    // An offset of 400 is past the 303 pixels the three columns span, so none of them remains in
    // view.
    strip.m_nOffset = 400;
    const RECT client = Client();
    const int nArea = client.right * client.bottom;
    // Every client pixel is either background below the top row or line in it: 300 * 24 in total.
    EXPECT_EQ(Count(kBack, Body()) + Count(kLine, {0, 0, client.right, 1}), nArea);

    strip.m_nOffset = 202; // the third column starts at the left edge, alone
    EXPECT_GT(Count(kText, {0, 1, 100, client.bottom}), 0);
    // From x 101 on there is no text ink, because no column follows the third.
    EXPECT_EQ(Count(kText, {101, 1, client.right, client.bottom}), 0);
}

TEST_F(ColumnWndTest, LineRunsAlongTheChosenEdge)
{
    const RECT client = Client();
    // By default the line fills the whole top row and nothing of the bottom row.
    EXPECT_EQ(Count(kLine, {0, 0, client.right, 1}), client.right);
    EXPECT_EQ(Count(kLine, {0, client.bottom - 1, client.right, client.bottom}), 0);
    strip.m_bLineAtBottom = TRUE;
    EXPECT_EQ(Count(kLine, {0, 0, client.right, 1}), 0);
    EXPECT_EQ(Count(kLine, {0, client.bottom - 1, client.right, client.bottom}), client.right);
}

TEST_F(ColumnWndTest, OwnColoursFillTheCellAndAlignmentPlacesTheText)
{
    constexpr COLORREF kCellBack = RGB(255, 240, 200);
    constexpr COLORREF kCellText = RGB(10, 100, 10);
    FillThreeColumns("42");
    // Only column 1 gets its own text and back colours; columns 0 and 2 keep the strip's.
    strip.SetColumnColors(1, TRUE, kCellText, kCellBack);
    strip.SetAlignment(2, DT_RIGHT);
    const int bottom = Client().bottom;
    EXPECT_GT(Count(kCellBack, {101, 1, 201, bottom}), 0);
    EXPECT_EQ(Count(kCellBack, {0, 1, 100, bottom}) + Count(kCellBack, {202, 1, 300, bottom}), 0);
    EXPECT_GT(Count(kCellText, {101, 1, 201, bottom}), 0);
    // Left-aligned in column 0, right-aligned in column 2.
    EXPECT_GT(Count(kText, {0, 1, 50, bottom}), 0);
    // Text in column 0 stays in its left half, and text in column 2 in its right half.
    EXPECT_EQ(Count(kText, {50, 1, 100, bottom}), 0);
    EXPECT_EQ(Count(kText, {202, 1, 252, bottom}), 0);
    EXPECT_GT(Count(kText, {252, 1, 300, bottom}), 0);
}

TEST_F(ColumnWndTest, FreeTextSitsAtTheRightEndAndIgnoresTheOffset)
{
    const int right = Client().right;
    const int bottom = Client().bottom;
    // The free text sits in the same place at offset 0 and at 500, where every column has scrolled
    // away.
    for (int nOffset : {0, 500}) {
        SCOPED_TRACE(nOffset);
        strip.m_nOffset = nOffset;
        strip.SetFreeText("<red>12 Kontakte");
        // The getter returns the text with its markup still in it.
        EXPECT_EQ(strip.GetFreeText(), "<red>12 Kontakte");
        EXPECT_EQ(Count(kRed, {0, 1, right / 2, bottom}), 0);
        EXPECT_GT(Count(kRed, {right / 2, 1, right, bottom}), 0);
    }
    // An empty free text draws nothing.
    strip.SetFreeText("");
    EXPECT_EQ(Count(kRed, Body()), 0);
}

TEST_F(ColumnWndTest, ResetEmptiesEveryTextAndDropsTheColumns)
{
    FillThreeColumns("Summe");
    strip.SetFreeText("3 Zeilen");
    strip.Reset();
    EXPECT_EQ(strip.GetColumnCount(), 0);
    EXPECT_EQ(strip.GetFreeText(), "");
    EXPECT_EQ(strip.GetText(1), "");
    // After the reset the body is background only: 300 * 23 pixels.
    EXPECT_EQ(Count(kBack, Body()), Client().right * (Client().bottom - 1));
    // The widths stay until the list writes them again; new texts draw once it sets the count.
    strip.SetColumnCount(1);
    strip.SetText(0, "x");
    EXPECT_GT(Count(kText, Body()), 0);
}

TEST_F(ColumnWndTest, IgnoresColumnsBeyondItsCapacity)
{
    struct Case {
        int count;
        int expected;
    };
    // The count is clamped to 0..100: negative values give 0 and anything larger gives 100.
    for (const Case c : {Case {-3, 0}, Case {0, 0}, Case {100, 100}, Case {101, 100}, Case {100000, 100}}) {
        strip.SetColumnCount(c.count);
        EXPECT_EQ(strip.GetColumnCount(), c.expected) << c.count;
    }
    // Indexes below 0 or from MAX_COLUMNS on are ignored by every setter; the getters answer an
    // empty text, width 0 and alignment 0.
    for (int nColumn : {-1, CColumnWnd::MAX_COLUMNS, 5000}) {
        SCOPED_TRACE(nColumn);
        strip.SetText(nColumn, "x");
        strip.SetColumnWidth(nColumn, 50);
        strip.SetAlignment(nColumn, DT_RIGHT);
        strip.SetColumnColors(nColumn, TRUE, kRed, kRed);
        EXPECT_EQ(strip.GetText(nColumn), "");
        EXPECT_EQ(strip.GetColumnWidth(nColumn), 0);
        EXPECT_EQ(strip.GetAlignment(nColumn), 0U);
    }
    // Index 99 is still in range and keeps what is set.
    strip.SetText(99, "last");
    strip.SetColumnWidth(99, 7);
    EXPECT_EQ(strip.GetText(99), "last");
    EXPECT_EQ(strip.GetColumnWidth(99), 7);
}

TEST_F(ColumnWndTest, AttachBelowTakesTheListsEdgesAndKeepsItsHeight)
{
    CListCtrl list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(40, 50, 240, 150), &parent, 1161));
    // The strip takes the list's left and right edges and starts at its bottom, keeping the
    // 24-pixel height it had from kStripRect.
    strip.AttachBelow(&list);
    CRect rc;
    strip.GetWindowRect(&rc);
    parent.ScreenToClient(&rc);
    EXPECT_EQ(rc, CRect(40, 150, 240, 150 + kStripRect.bottom - kStripRect.top));
    list.DestroyWindow();
}

// Runs the shared self-deletion check for CColumnWnd with the spy parent and 99.
TEST_F(ColumnWndTest, DeletesItselfOnlyWhenAsked) { ExpectDeletesItselfOnlyWhenAsked<CColumnWnd>(&parent, 99); }

} // namespace

} // namespace column_wnd_test
} // namespace
