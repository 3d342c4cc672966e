/*
 * Draws rows of `CMultiListCtrl` into memory canvases and checks them pixel by pixel. The control
 * is an owner-drawn report list whose cell texts carry inline tags such as <red>, <h1>, <gray>,
 * <green> and <x>, and may hold two lines separated by \n. The fixture's host answers
 * WM_MEASUREITEM with `CMultiListCtrl::GetItemHeight()`, so rows take the height the control
 * computes from the global `MultiListFontSize`. SetUp saves that global and TearDown restores it,
 * because tests change it. `Fill` must run before any drawing; the helpers `DrawRow`, `Row`,
 * `Count` and `InkRows` then locate and measure the ink of a single row.
 */
#include "framework/controls/multi_list_ctrl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "framework/base/x_font.h"
#include "framework/controls/list_metrics.h"
#include "resources/resource.h"
#include "tests/framework/controls/list_test_support.h"
#include "tests/support/artifact_path.h"

namespace {
namespace multi_list_ctrl_test {
namespace {

constexpr UINT kListId = 360;
// Both row backgrounds differ from every ink colour below, so pixel counts of one colour never
// pick up another.
constexpr COLORREF kEven = RGB(0xFA, 0xFA, 0xF0);
constexpr COLORREF kOdd = RGB(0xF0, 0xF4, 0xFA);
// These are the colours the tests expect the control to draw: untagged text, <red>, <gray>, a
// struck row, and the line over each row after the first.
constexpr COLORREF kText = RGB(0x1E, 0x1E, 0x1E);
constexpr COLORREF kRed = RGB(0xC0, 0, 0);
constexpr COLORREF kGray = RGB(0x6E, 0x6E, 0x6E);
constexpr COLORREF kStruck = RGB(0x7F, 0x7F, 0x7F);
constexpr COLORREF kSeparator = RGB(0xF0, 0xF0, 0xF0);

/// The list's owner, which gives its rows the height of two lines as the catalogue does.
class CMeasuringHost : public CSpyParent {
protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_MEASUREITEM) {
            // A list view with LVS_OWNERDRAWFIXED asks its owner for the row height while it is
            // being created, so the host must exist before `Fill` creates the list.
            reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = UINT(CMultiListCtrl::GetItemHeight());
            return TRUE;
        }
        return CSpyParent::WindowProc(message, wParam, lParam);
    }
};

class MultiListCtrlTest : public ControlSpyTest {
protected:
    void SetUp() override
    {
        ControlSpyTest::SetUp();
        // Saved because tests assign `MultiListFontSize`, a global that outlives the test.
        m_nSavedFontSize = MultiListFontSize;
        // The host is a 400 x 320 child of the spy parent and becomes the list's owner.
        ASSERT_TRUE(host.CreateEx(0, nullptr, "host", WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 320), &parent, 0));
    }
    void TearDown() override
    {
        // Some tests never call `Fill`, so the list may have no window to destroy.
        if (list.m_hWnd != nullptr)
            list.DestroyWindow();
        host.DestroyWindow();
        MultiListFontSize = m_nSavedFontSize;
        ControlSpyTest::TearDown();
    }

    /// One column 300 wide; rows as tall as the owner would make them.
    void Fill(std::initializer_list<const char*> rows)
    {
        ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_OWNERDRAWFIXED, CRect(0, 0, 380, 300), &host,
                                kListId));
        list.m_crEvenRow = kEven;
        list.m_crOddRow = kOdd;
        list.SetColumnCount(1);
        list.SetColumnHeader(0, "Dokument");
        // The single column is 300 wide, narrower than the 380-wide list; the background test
        // relies on this gap.
        list.SetColumnWidth(0, 300);
        for (const char* row : rows)
            list.InsertRow(row, -1);
        // Processes the queued messages before the tests draw or measure rows.
        Pump();
    }

    std::unique_ptr<MemoryCanvas> DrawRow(int nRow, UINT itemState = 0)
    {
        return DrawListRow(list, nRow, itemState);
    }

    CRect Row(int nRow)
    {
        CRect rc;
        // LVIR_BOUNDS gives the whole row in list client coordinates; the canvas helpers use the
        // same coordinates.
        list.GetItemRect(nRow, &rc, LVIR_BOUNDS);
        return rc;
    }

    static int Count(const MemoryCanvas& canvas, COLORREF cr, const RECT& area)
    {
        return CountPixels(canvas, cr, area);
    }

    /// The first and last scan lines in the area that hold the colour; {-1, -1} when none do.
    static std::pair<int, int> InkRows(const MemoryCanvas& canvas, COLORREF cr, const CRect& area)
    {
        std::pair<int, int> rows {-1, -1};
        for (int y = area.top; y < area.bottom; ++y) {
            for (int x = area.left; x < area.right; ++x) {
                if (GetPixel(canvas.dc(), x, y) == cr) {
                    rows.first = rows.first < 0 ? y : rows.first;
                    rows.second = y;
                    // One hit is enough to count a line, so the scan moves on to the next line at
                    // once.
                    break;
                }
            }
        }
        return rows;
    }

    CMeasuringHost host;
    CMultiListCtrl list;
    // Overwritten in SetUp with the live value before anything reads it.
    int m_nSavedFontSize = 90;
};

TEST_F(MultiListCtrlTest, ItemHeightHoldsTwoBigLinesAtTheCurrentSize)
{
    int nPrevious = 0;
    // Three rising sizes; the height must grow strictly with each one.
    for (int nSize : {90, 100, 140}) {
        SCOPED_TRACE(nSize);
        MultiListFontSize = nSize;
        CXFont font;
        // The expected line height comes from a font 30 larger than `MultiListFontSize`, in the
        // same units.
        font.CreateUiFont(nSize + 30, GetDialogFontName());
        CClientDC dc(nullptr);
        CFont* pOld = dc.SelectObject(&font);
        TEXTMETRIC tm {};
        dc.GetTextMetrics(&tm);
        dc.SelectObject(pOld);
        // Two lines, each tmHeight plus tmInternalLeading, plus 2; for example, a height of 16
        // with a leading of 3 gives (16 + 3) * 2 + 2 = 40.
        EXPECT_EQ(CMultiListCtrl::GetItemHeight(), (tm.tmHeight + tm.tmInternalLeading) * 2 + 2);
        EXPECT_GT(CMultiListCtrl::GetItemHeight(), nPrevious);
        nPrevious = CMultiListCtrl::GetItemHeight();
    }
}

TEST_F(MultiListCtrlTest, TagsAnywhereInALineAreRemovedAndColourIt)
{
    // Each row's ink in the colour must match the plain row's ink in the text colour exactly:
    // the same glyphs at the same places, with every tag gone.
    Fill({"Wort Wort", "<red>Wort <red>Wort", "Wort Wo<red>rt<red>", "<RED>Wort Wort"});
    // With both image strip ids at 0, the compared rows hold text alone.
    list.m_nImageStrip = 0;
    list.m_nImageStripLarge = 0;
    const int nPlain = Count(*DrawRow(0), kText, Row(0));
    ASSERT_GT(nPlain, 0);
    EXPECT_EQ(Count(*DrawRow(1), kRed, Row(1)), nPlain);
    EXPECT_EQ(Count(*DrawRow(2), kRed, Row(2)), nPlain) << "inside a word and at the end";
    // The uppercase tag is drawn as text, so its letters add ink in kText beyond the plain row's.
    EXPECT_GT(Count(*DrawRow(3), kText, Row(3)), nPlain) << "tags are case-sensitive";
}

TEST_F(MultiListCtrlTest, LinesStackWithTheirFontsAndStruckRowsTurnGrey)
{
    // Row 0 has an <h1> first line, row 1 the same text untagged, and row 2 is struck by <x> in
    // its first line.
    Fill({"<h1>Titel\n<gray>Zeile", "Titel\n<gray>Zeile", "Brief <x>\n<green>zweite Zeile"});
    list.m_nImageStrip = 0;
    list.m_nImageStripLarge = 0;
    const auto big = DrawRow(0);
    const auto normal = DrawRow(1);
    const auto [nBigTop, nBigBottom] = InkRows(*big, kText, Row(0));
    const auto [nTop, nBottom] = InkRows(*normal, kText, Row(1) - CPoint(0, Row(1).top - Row(0).top));
    EXPECT_GT(nBigBottom - nBigTop, nBottom - nTop) << "the heading line is bigger";
    const auto [nGrayTop, nGrayBottom] = InkRows(*big, kGray, Row(0));
    // Both ink ranges come from the same canvas and row, so the grey line's first ink must lie
    // below the heading's last.
    EXPECT_GT(nGrayTop, nBigBottom) << "the second line stands below the first";
    EXPECT_GT(nGrayBottom, 0);

    const auto struck = DrawRow(2);
    // The <x> tag greys the whole row: no ink in the plain text colour, and the <green> second
    // line draws no green either.
    EXPECT_GT(Count(*struck, kStruck, Row(2)), 0);
    EXPECT_EQ(Count(*struck, kText, Row(2)), 0);
    EXPECT_EQ(Count(*struck, RGB(0, 0x81, 0), Row(2)), 0) << "struck rows stay grey";
}

TEST_F(MultiListCtrlTest, RowsAlternateAreSeparatedAndSelectionWins)
{
    Fill({"WWWW eins", "WWWW zwei", "WWWW drei"});
    struct Case {
        int row;
        UINT state;
        COLORREF back;
        COLORREF text;
    };
    // Row 2 is drawn with ODS_SELECTED, so the list's selection colours replace the alternating
    // background.
    const Case cases[] = {{0, 0, kEven, kText}, {1, 0, kOdd, kText}, {2, ODS_SELECTED, list.m_crSelection,
                                                                         list.m_crSelectionText}};
    CRect rcClient;
    list.GetClientRect(&rcClient);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        const auto canvas = DrawRow(c.row, c.state);
        CRect rcRow = Row(c.row);
        // Widened to the client edge because the background must fill past the 300-wide column.
        rcRow.right = rcClient.right;
        // More than half of the row must show the background colour; the text takes only a small
        // part of it.
        EXPECT_GT(Count(*canvas, c.back, rcRow), rcRow.Width() * rcRow.Height() / 2);
        EXPECT_GT(Count(*canvas, c.text, rcRow), 0);
        EXPECT_EQ(GetPixel(canvas->dc(), rcClient.right - 1, rcRow.CenterPoint().y), c.back)
            << "the row reaches the client's right edge";
        const CRect rcTopLine(rcRow.left, rcRow.top, rcRow.right, rcRow.top + 1);
        // The top line is fully separator-coloured exactly when the row is not the first, so the
        // comparison must yield c.row > 0.
        EXPECT_EQ(Count(*canvas, kSeparator, rcTopLine) == rcRow.Width(), c.row > 0);
    }
}

TEST_F(MultiListCtrlTest, SingleLineCellsWrapIntoTwoLinesAtMost)
{
    Fill({"ein recht langer Text, der weit mehr als zwei Zeilen dieser Spalte fuellen wuerde, wenn man ihn "
          "liesse, und noch mehr\nund eine zweite"});
    list.m_nImageStrip = 0;
    list.m_nImageStripLarge = 0;
    // With `m_bSingleLine` set, the long first line may wrap but should be cut after two lines.
    list.m_bSingleLine = TRUE;
    const auto canvas = DrawRow(0);
    CXFont font;
    font.CreateUiFont(MultiListFontSize, GetDialogFontName());
    CClientDC dc(nullptr);
    CFont* pOld = dc.SelectObject(&font);
    // One line's height in the list's font, measured on "A".
    const int nLine = dc.GetTextExtent("A").cy;
    dc.SelectObject(pOld);
    const auto [nTop, nBottom] = InkRows(*canvas, kText, Row(0));
    ASSERT_GE(nTop, 0);
    EXPECT_GT(nBottom - nTop, nLine) << "the text wraps";
    // An ink span taller than one line means the text wrapped; staying within two lines means it
    // was cut.
    EXPECT_LE(nBottom - nTop, 2 * nLine) << "two lines at most";
}

TEST_F(MultiListCtrlTest, TheListIsRenderedWithItsImages)
{
    // The icon size and strip are set before `Fill` creates the list, which is when the test
    // expects the image list to be built.
    list.m_nIconSize = 16;
    list.m_nImageStrip = IDB_HELP_PANE_BUTTONS;
    Fill({"<h1>Angebot 17\n<gray>Kunde M\xFCller", "<b>Rechnung 3\n<red>\xFC" "berf\xE4llig", "Brief<x>\n<green>erledigt"});
    // Gives row 0 image index 1 through LVIF_IMAGE.
    list.SetItem(0, 0, LVIF_IMAGE, nullptr, 1, 0, 0, 0);
    list.ApplyDefaultStyles();
    list.SelectOnly(1);
    // Erases and paints the list synchronously, so the PNG shows the final state.
    list.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    // Written as an artifact for visual inspection; the checks below do not depend on it.
    RenderToPng(parent.m_hWnd, test_support::artifact_path("multi-line-list.png").c_str());
    ASSERT_NE(list.m_ImageList.GetSafeHandle(), nullptr);
    IMAGEINFO info {};
    ASSERT_TRUE(list.m_ImageList.GetImageInfo(0, &info));
    // Images must come out at `m_nIconSize`, here 16 x 16.
    EXPECT_EQ(CRect(info.rcImage).Size(), CSize(16, 16));
    // The image stands 5 pixels in and 7 down; nothing else breaks the row's background there.
    const CRect rcRow = Row(0);
    // Probes the image's centre: the 5 and 7 pixel offset plus half of the 16-pixel image.
    const COLORREF crImage = Probe(rcRow.left + 5 + 8, rcRow.top + 7 + 8);
    EXPECT_NE(crImage, kEven);
}

} // namespace

} // namespace multi_list_ctrl_test
} // namespace
