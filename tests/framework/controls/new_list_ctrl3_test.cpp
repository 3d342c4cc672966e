/*
 * Tests for an owner-drawn list control that reads tags such as bold, tab, colour, percent bar,
 * icon count, heading and rule out of its cell text. The fixture creates a host window under the
 * base fixture's parent and builds a one-image list of solid blue 16 x 16 squares. Most tests fill
 * a two-column report list, draw one row into a memory canvas and count the pixels of a colour
 * inside a cell or row rectangle. Click tests queue scripted input, run a nested loop until the
 * script ends, and compare the messages the host recorded.
 */
#include "framework/controls/new_list_ctrl3.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "framework/controls/list_messages.h"
#include "framework/controls/tint_palette.h"
#include "platform/win32/user/nested_loop.h"
#include "tests/framework/controls/list_test_support.h"
#include "tests/support/artifact_path.h"

namespace {
namespace new_list_ctrl3_test {
namespace {

using namespace platform::user;

// The child id the host is told about and the list is created with; the auto-delete test uses the
// next id for its second list.
constexpr UINT kListId = 330;
// Milliseconds the virtual clock moves before each scripted run, so that consecutive clicks never
// fall within a double-click interval.
constexpr DWORD kApart = 2000;
// Fill of the only test image, so that drawn images can be counted as pixels of this colour.
constexpr COLORREF kImageColor = RGB(0, 0, 0xFF);
// The colours the tests expect for positive and negative percent bars.
constexpr COLORREF kBarPositive = RGB(0x32, 0xE0, 0x64);
constexpr COLORREF kBarNegative = RGB(0xE0, 0x50, 0x50);
// The colour the tests expect for text under a red tag.
constexpr COLORREF kRed = RGB(0xC0, 0, 0);


class NewListCtrl3Test : public ControlSpyTest {
protected:
    // The base set-up must run first because it provides the parent the host is created in.
    void SetUp() override
    {
        ControlSpyTest::SetUp();
        host.m_nListId = kListId;
        ASSERT_TRUE(host.CreateEx(0, nullptr, "host", WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), &parent, 0));
        // Solid 16 x 16 images, so that an image shows as a count of its colour.
        images.Create(16, 16, ILC_COLOR24 | ILC_MASK, 1, 0);
        // The bitmap is filled through a memory DC and deselected again before Add. The magenta
        // mask colour never occurs in the blue fill, so no pixel of the image turns transparent.
        CClientDC screen(nullptr);
        CDC dc;
        dc.CreateCompatibleDC(&screen);
        CBitmap bitmap;
        bitmap.CreateCompatibleBitmap(&screen, 16, 16);
        CBitmap* pOld = dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, 16, 16, kImageColor);
        dc.SelectObject(pOld);
        images.Add(&bitmap, RGB(128, 0, 128));
    }
    // The list is destroyed only if it was made, since the auto-delete and icon-view tests build
    // their lists differently. The host goes next and the images last, before the base tear-down.
    void TearDown() override
    {
        if (list.m_hWnd != nullptr)
            list.DestroyWindow();
        host.DestroyWindow();
        images.DeleteImageList();
        ControlSpyTest::TearDown();
    }

    // Extended styles are OR-ed into the current ones, and only when some are given.
    void MakeList(DWORD dwStyle = LVS_REPORT | LVS_OWNERDRAWFIXED, DWORD dwExStyle = 0)
    {
        ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | dwStyle, CRect(0, 0, 380, 260), &host, kListId));
        if (dwExStyle != 0)
            list.SetExtendedStyle(list.GetExtendedStyle() | dwExStyle);
    }

    /// A report list of two columns, 150 and 200 wide, with rows of (column 0, column 1).
    void Fill(std::initializer_list<std::pair<const char*, const char*>> rows, DWORD dwExStyle = 0)
    {
        // Pumping lets the messages caused by creating and filling the list arrive first. Clearing
        // the record afterwards leaves only what the test itself causes.
        MakeList(LVS_REPORT | LVS_OWNERDRAWFIXED, dwExStyle);
        list.SetColumnCount(2);
        list.SetColumnHeader(0, "Name");
        list.SetColumnHeader(1, "Wert");
        list.SetColumnWidth(0, 150);
        list.SetColumnWidth(1, 200);
        for (const auto& [first, second] : rows) {
            // The index InsertRow returns is used for the second cell, so each pair forms one row.
            const int nRow = list.InsertRow(first, -1);
            list.SetCellText(nRow, 1, second);
        }
        Pump();
        host.m_Posted.clear();
    }

    // The canvas is black unless told otherwise, so a colour the row paints stands out against it.
    std::unique_ptr<MemoryCanvas> DrawRow(int nRow, UINT itemState = 0, COLORREF crCanvas = RGB(0, 0, 0))
    {
        return DrawListRow(list, nRow, itemState, crCanvas);
    }

    static int Count(const MemoryCanvas& canvas, COLORREF cr, const RECT& area)
    {
        return CountPixels(canvas, cr, area);
    }

    CRect Cell(int nRow, int nColumn)
    {
        CRect rc;
        // Column 0 uses the label rectangle, which leaves out the icon and check area; the other
        // columns use their full bounds.
        list.GetSubItemRect(nRow, nColumn, nColumn == 0 ? LVIR_LABEL : LVIR_BOUNDS, rc);
        return rc;
    }

    /// The colour's run along the vertical middle of a cell: its first x and its length.
    static std::pair<int, int> RunAtMiddle(const MemoryCanvas& canvas, COLORREF cr, const CRect& cell)
    {
        // Counts every match on one scan line, so the length is the number of matches, not
        // necessarily a gap-free run. For example, matches at x = 10, 11 and 15 give {10, 3}; no
        // match gives {-1, 0}.
        const int y = cell.CenterPoint().y;
        int nFirst = -1;
        int nLength = 0;
        for (int x = cell.left; x < cell.right; ++x) {
            if (GetPixel(canvas.dc(), x, y) == cr) {
                nFirst = nFirst < 0 ? x : nFirst;
                ++nLength;
            }
        }
        return {nFirst, nLength};
    }

    void RunScript(const char* what)
    {
        // Apart in time, so that no two clicks make a double click.
        platform::base::advance_virtual_clock(kApart);
        // A callback queued after the scripted steps ends the nested loop. Messages pass through
        // the pre-translate tree as in a real loop, and the final pump delivers what the clicks
        // posted before the test checks it.
        bool bDone = false;
        script::then([&] { bDone = true; });
        ASSERT_TRUE(run_nested_loop([&] { return bDone; }, what,
                                    [](MSG& msg) { return CWnd::WalkPreTranslateTree(nullptr, &msg) != FALSE; }));
        Pump();
    }

    CListParent host;
    CNewListCtrl3 list;
    CImageList images;
};

TEST_F(NewListCtrl3Test, CapitalBoldTabRedIsBoldIndentedAndRed)
{
    // The tags are stripped from the stored text, as the next check shows, while bold, indent and
    // colour still apply when the row is drawn.
    Fill({{"<B><TAB><RED>WWWW", ""}, {"<TAB><RED>WWWW", ""}});
    EXPECT_STREQ(list.GetCellText(0, 0), "WWWW");
    const auto bold = DrawRow(0);
    const auto plain = DrawRow(1);
    const CRect rcBold = Cell(0, 0);
    const auto [nFirstBold, nBoldRun] = RunAtMiddle(*bold, kRed, rcBold);
    EXPECT_GE(nFirstBold, rcBold.left + 20) << "the tab moves the text 20 pixels right";
    EXPECT_GT(Count(*bold, kRed, rcBold), Count(*plain, kRed, Cell(1, 0))) << "bold strokes are heavier";
    // No pixel in the normal text colour means the red tag fully replaces it.
    EXPECT_EQ(Count(*bold, list.m_crText, rcBold), 0);
    EXPECT_GT(nBoldRun, 0);
}

TEST_F(NewListCtrl3Test, PercentBarsAreBoundedByTheCell)
{
    // The smallest int checks that even an extreme negative percentage keeps its bar inside the
    // cell.
    const std::string minimum = "<proz>" + std::to_string(INT_MIN);
    Fill({{"a", "<proz>150"}, {"b", "<proz>-20"}, {"c", "<proz>0"}, {"d", minimum.c_str()}});
    struct Case {
        int row;
        COLORREF color;
        int length; ///< in hundredths of the text width; -1 for the minimum of 5 pixels
    };
    // The text box of column 1 is its cell less 3 pixels on each side; a full bar leaves 2 free.
    const int nWidth = Cell(0, 1).Width() - 6;
    const Case cases[] = {{0, kBarPositive, 100}, {1, kBarNegative, 20}, {2, kBarPositive, -1}, {3, kBarNegative, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        const auto canvas = DrawRow(c.row);
        const CRect rcCell = Cell(c.row, 1);
        const auto [nFirst, nLength] = RunAtMiddle(*canvas, c.color, rcCell);
        EXPECT_EQ(nFirst, rcCell.left + 3);
        // With nWidth 194: 150 clamps to 192; -20 gives 20 * 194 / 100 = 38; 0 gives the 5-pixel
        // minimum; the smallest int gives a full 192. Each bar starts 3 pixels into its cell.
        const int nExpected = c.length < 0 ? 5 : std::min(c.length * nWidth / 100, nWidth - 2);
        EXPECT_EQ(nLength, nExpected);
    }
}

TEST_F(NewListCtrl3Test, IconCellsRepeatTheCellImageAndStayBoundedOrShowTheirText)
{
    // Rows 0 and 1 get the image in their second cell; row 2 has the same tag but no image.
    Fill({{"a", "<icon>3"}, {"b", "<icon>2000000000"}, {"c", "<icon>3"}});
    list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_SUBITEMIMAGES);
    list.SetImageList(&images, LVSIL_SMALL);
    for (int nRow : {0, 1}) {
        LVITEMA item {};
        item.mask = LVIF_IMAGE;
        item.iItem = nRow;
        item.iSubItem = 1;
        item.iImage = 0;
        ASSERT_TRUE(list.SetItem(&item));
    }
    const CRect rcCell = Cell(0, 1);
    // The pixels of one image, clipped to the cell height; a row 14 high would give 16 * 14 = 224.
    const int nImagePixels = 16 * std::min(16, rcCell.Height());
    EXPECT_EQ(Count(*DrawRow(0), kImageColor, rcCell), 3 * nImagePixels);
    // As many as the text box holds, however large the count.
    const int nFit = (rcCell.Width() - 6) / 16;
    EXPECT_EQ(Count(*DrawRow(1), kImageColor, Cell(1, 1)), nFit * nImagePixels);
    // Without an image the cell shows its text, tag and all.
    const auto canvas = DrawRow(2);
        EXPECT_EQ(Count(*canvas, kImageColor, Cell(2, 1)), 0);
    const CRect rcText = Cell(2, 1);
    // Over 20 pixels that are not white show that the cell's text was drawn.
    EXPECT_GT(rcText.Width() * rcText.Height() - Count(*canvas, RGB(255, 255, 255), rcText), 20);
    // Detaches the image list, which the fixture deletes in its tear-down.
    list.SetImageList(nullptr, LVSIL_SMALL);
}

TEST_F(NewListCtrl3Test, RowColoursHeadingsAndRulesAndSelectionWins)
{
    // A plain row, a group heading, a sub-heading and a rule.
    Fill({{"Plain", "x"}, {"<group>Kunden", ""}, {"<subgroup>Privat", ""}, {"<line>", ""}});
    list.SetItemData(0, 7);
    // Row 0's item data 7 is given palette index 3, which the tint cases below look up.
    list.SetRowColorIndex(7, 3);
    const COLORREF crSelection = list.m_crSelection;
    struct Case {
        const char* what;
        int row;
        BOOL rowColors;
        BOOL fullPalette;
        UINT state;
        COLORREF fill;
        COLORREF text; ///< 0: not looked for
    };
    const Case cases[] = {
        {"white rows by default", 0, FALSE, FALSE, 0, RGB(255, 255, 255), RGB(0x1E, 0x1E, 0x1E)},
        {"tint from the third palette row", 0, TRUE, FALSE, 0, GetPaletteColor(16 + 3), 0},
        {"tint from the whole palette", 0, TRUE, TRUE, 0, GetPaletteColor(3), 0},
        {"selection wins over the tint", 0, TRUE, FALSE, ODS_SELECTED, crSelection, list.m_crSelectionText},
        {"group heading", 1, FALSE, FALSE, 0, list.m_crGroup, list.m_crGroupText},
        {"selected group heading", 1, FALSE, FALSE, ODS_SELECTED, crSelection, list.m_crSelectionText},
        {"sub-heading on the row background", 2, TRUE, FALSE, 0, RGB(255, 255, 255), RGB(0x1E, 0x1E, 0x1E)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        list.m_bRowColors = c.rowColors;
        list.m_bFullPalette = c.fullPalette;
        const auto canvas = DrawRow(c.row, c.state);
        CRect rcRow;
        list.GetItemRect(c.row, &rcRow, LVIR_BOUNDS);
        // The fill must cover over half of the row, so that text and lines drawn over it do not
        // matter.
        EXPECT_GT(Count(*canvas, c.fill, rcRow), rcRow.Width() * rcRow.Height() / 2);
        if (c.text != 0) {
            EXPECT_GT(Count(*canvas, c.text, rcRow), 0);
        }
    }
    // A rule is one line of the group colour across the row, and nothing else.
    const auto rule = DrawRow(3);
    CRect rcRule;
    list.GetItemRect(3, &rcRule, LVIR_BOUNDS);
    const int nLine = Count(*rule, list.m_crGroup, rcRule);
    // The rule may lose up to 2 pixels at its ends but must not exceed the row width.
    EXPECT_GE(nLine, rcRule.Width() - 2);
    EXPECT_LE(nLine, rcRule.Width());
    // Every other pixel keeps the black canvas, so the rule row paints no background at all.
    EXPECT_EQ(Count(*rule, RGB(0, 0, 0), rcRule), rcRule.Width() * rcRule.Height() - nLine);
}

TEST_F(NewListCtrl3Test, ADropTargetRowGetsADottedLineAlongItsTop)
{
    constexpr COLORREF kDropLine = RGB(0x14, 0x50, 0xA0);
    Fill({{"Anna", "x"}, {"Bert", "y"}});
    list.SetItemState(1, LVIS_DROPHILITED, LVIS_DROPHILITED);
    CRect rcRow;
    list.GetItemRect(1, &rcRow, LVIR_BOUNDS);
    const auto canvas = DrawRow(1);
    // The top pixel line of the row, inset 5 pixels at each side.
    const CRect rcTop(rcRow.left + 5, rcRow.top, rcRow.right - 5, rcRow.top + 1);
    const int nDots = Count(*canvas, kDropLine, rcTop);
    // More than a third of the pixels set, but not all of them, makes the line dotted rather than
    // solid.
    EXPECT_GT(nDots, rcTop.Width() / 3) << "dotted";
    EXPECT_LT(nDots, rcTop.Width());
    EXPECT_EQ(Count(*canvas, kDropLine, rcRow), nDots) << "nothing beside the top edge";
    // Row 0 is not a drop target; its rectangle is row 1's moved up by one row height.
    EXPECT_EQ(Count(*DrawRow(0), kDropLine, rcRow - CPoint(0, rcRow.Height())), 0);
}

TEST_F(NewListCtrl3Test, DisabledListsDrawGreyText)
{
    // A plain row and a sub-heading, both of which must be drawn in grey instead of the text
    // colour.
    Fill({{"WWWW", "WWWW"}, {"<subgroup>WWWW", ""}});
    list.EnableWindow(FALSE);
    for (int nRow : {0, 1}) {
        SCOPED_TRACE(nRow);
        const auto canvas = DrawRow(nRow);
        CRect rcRow;
        list.GetItemRect(nRow, &rcRow, LVIR_BOUNDS);
        EXPECT_GT(Count(*canvas, RGB(0x80, 0x80, 0x80), rcRow), 0);
        EXPECT_EQ(Count(*canvas, list.m_crText, rcRow), 0);
    }
}

TEST_F(NewListCtrl3Test, MarkupTakesNoPartInSortingOrMeasuring)
{
    Fill({{"<b>C\xE4sar", "<proz>10"}, {"<red>anna", "1"}, {"<tab>Bert", "<line>"}, {"<line>", "2"}, {"<group>Zoo", ""}});
    // Sorts by column 0, with the list passed as the compare function's parameter.
    list.m_nSortColumn = 0;
    list.SortItemsEx(CNewListCtrl2::CompareRows, reinterpret_cast<DWORD_PTR>(&list));
    std::vector<std::string> order;
    for (int i = 0; i < list.GetItemCount(); ++i)
        order.emplace_back(static_cast<LPCSTR>(list.GetCellText(i, 0)));
    // The order follows the visible text with its tags removed. The rule, whose text is empty,
    // comes first, and lower-case anna sorts before Bert.
    EXPECT_EQ(order, (std::vector<std::string> {"", "anna", "Bert", "C\xE4sar", "Zoo"}));
    // Headings and rules measure 1 in every column; bold cells measure in bold.
    EXPECT_EQ(list.GetCellTextWidth(0, 0), 1);
    EXPECT_EQ(list.GetCellTextWidth(0, 1), 1);
    EXPECT_EQ(list.GetCellTextWidth(4, 0), 1);
    const int nRowOfBold = 3;
    ASSERT_STREQ(list.GetCellText(nRowOfBold, 0), "C\xE4sar");
    CXFont bold;
    bold.CreateUiBoldFont(90, GetDialogFontName());
    CClientDC dc(&list);
    CFont* pOld = dc.SelectObject(&bold);
    // A bold cell measures its text in a bold UI font, plus 1.
    EXPECT_EQ(list.GetCellTextWidth(nRowOfBold, 0), dc.GetTextExtent("C\xE4sar").cx + 1);
    dc.SelectObject(pOld);
    EXPECT_EQ(list.GetCellTextWidth(1, 0), list.GetStringWidth("anna") + 1);
    // Row 3's second cell holds a percent bar, which measures like an empty cell.
    EXPECT_EQ(list.GetCellTextWidth(nRowOfBold, 1), 1) << "a bar has no text";
}

TEST_F(NewListCtrl3Test, ClicksInTheCheckSquareToggleAndClicksBesideSelect)
{
    Fill({{"Anna", ""}, {"<tab>Bert", ""}}, LVS_EX_CHECKBOXES);
    CRect rcRow;
    list.GetItemRect(0, &rcRow, LVIR_BOUNDS);
    CRect rcIcon;
    list.GetItemRect(1, &rcIcon, LVIR_ICON);
    // The check square begins 2 pixels into the row, so with a size of 16 its middle lies 10
    // pixels in.
    const int nSquareMiddle = 2 + list.m_nCheckSize / 2;
    struct Case {
        const char* what;
        int row;
        int x;
        std::vector<BOOL> checks;
        std::vector<ListPosted> posted;
    };
    // Each case lists the checks of rows 0 and 1 after the click and the messages the host should
    // record, in order.
    const Case cases[] = {
        {"square of row 0", 0, rcRow.left + nSquareMiddle, {TRUE, FALSE}, {{UM_LISTSTATECHANGE, 0}}},
        {"square of row 0 again", 0, rcRow.left + nSquareMiddle, {FALSE, FALSE}, {{UM_LISTSTATECHANGE, 0}}},
        // An indented row has its square at its icon rectangle.
        {"indented square", 1, rcIcon.left + nSquareMiddle, {FALSE, TRUE}, {{UM_LISTSTATECHANGE, 1}}},
        {"beside the square", 0, rcRow.left + 120, {FALSE, TRUE},
         {{UM_LISTSELCHANGE, 0}, {UM_LISTSTATECHANGE, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CRect rc;
        list.GetItemRect(c.row, &rc, LVIR_BOUNDS);
        // Clicks at the vertical middle of the row.
        script::click(list.m_hWnd, CPoint(c.x, rc.CenterPoint().y));
        RunScript(c.what);
        EXPECT_EQ((std::vector<BOOL> {list.GetCheck(0), list.GetCheck(1)}), c.checks);
        EXPECT_EQ(host.m_Posted, c.posted);
        host.m_Posted.clear();
    }
    // The drawn check follows the state: image 1 is the checked box.
    const auto unchecked = DrawRow(0);
    list.SetCheck(0, TRUE);
    const auto checked = DrawRow(0);
    // The square's rectangle, offset by (2, 1) from the row corner, is compared as a picture
    // against white, so the checked and unchecked drawings must differ.
    const CRect rcSquare(rcRow.left + 2, rcRow.top + 1, rcRow.left + 2 + list.m_nCheckSize,
                         rcRow.top + 1 + list.m_nCheckSize);
    EXPECT_NE(unchecked->picture(RGB(255, 255, 255), rcSquare), checked->picture(RGB(255, 255, 255), rcSquare));
}

TEST_F(NewListCtrl3Test, TheIconViewDrawsTheLargeImagesOnTheListBackground)
{
    constexpr COLORREF kBack = RGB(0xF0, 0xE8, 0xD0);
    // An icon view whose background is set before the item is added. Removing the image background
    // colour makes the image draw through its mask.
    MakeList(LVS_ICON);
    list.m_crBackground = kBack;
    images.SetBkColor(CLR_NONE);
    list.SetImageList(&images, LVSIL_NORMAL);
    list.InsertItem(0, "Symbol", 0);
    list.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    CRect rcIcon;
    ASSERT_TRUE(list.GetItemRect(0, &rcIcon, LVIR_ICON));
    CPoint ptImage = rcIcon.CenterPoint();
    // Points are mapped from list to parent coordinates, in which Probe reads the pixels.
    list.MapWindowPoints(&parent, &ptImage, 1);
    EXPECT_EQ(Probe(ptImage.x, ptImage.y), kImageColor);
    // A point inside the 380 x 260 list and well away from its only item.
    CPoint ptFree(300, 200);
    list.MapWindowPoints(&parent, &ptFree, 1);
    EXPECT_EQ(Probe(ptFree.x, ptFree.y), kBack);
    list.SetImageList(nullptr, LVSIL_NORMAL);
}

TEST_F(NewListCtrl3Test, TheDragImageIsTheRowInBlackOnWhiteWithItsImage)
{
    Fill({{"<b>Anna", "<red>WWWW"}, {"Bert", "x"}});
    list.SetImageList(&images, LVSIL_SMALL);
    // Gives row 0 image 0, which the drag image must show once.
    list.SetItem(0, 0, LVIF_IMAGE, nullptr, 0, 0, 0, 0);
    CRect rcRow;
    list.GetItemRect(1, &rcRow, LVIR_BOUNDS);
    CRect rcHeader;
    list.GetHeaderCtrl()->GetClientRect(&rcHeader);
    CImageList drag;
    POINT hotSpot {};
    // The returned pointer is the hot-spot pointer passed in. The hot spot is 2 pixels into the
    // row, moved down by the header height.
    EXPECT_EQ(list.CreateDragImage(&hotSpot, 0, &drag), &hotSpot);
    CRect rcFirst;
    list.GetItemRect(0, &rcFirst, LVIR_BOUNDS);
    EXPECT_EQ(hotSpot.x, rcFirst.left + 2);
    EXPECT_EQ(hotSpot.y, rcFirst.top + rcHeader.Height());
    ASSERT_EQ(drag.GetImageCount(), 1);
    IMAGEINFO info {};
    ASSERT_TRUE(drag.GetImageInfo(0, &info));
    EXPECT_EQ(CRect(info.rcImage).Size(), rcFirst.Size());

    // A grey canvas that the image must cover everywhere; any grey left would mean transparent
    // parts.
    MemoryCanvas canvas(rcFirst.Width(), rcFirst.Height(), RGB(0x40, 0x40, 0x40));
    drag.Draw(CDC::FromHandle(canvas.dc()), 0, CPoint(0, 0), ILD_TRANSPARENT);
    const CRect rcAll(0, 0, rcFirst.Width(), rcFirst.Height());
    EXPECT_EQ(Count(canvas, RGB(0x40, 0x40, 0x40), rcAll), 0) << "the row drags opaque";
    EXPECT_EQ(Count(canvas, kRed, rcAll), 0) << "texts are plain black";
    CRect rcSecond = Cell(0, 1);
    // Shifts the second cell into image coordinates, whose origin is the row's top-left corner.
    rcSecond -= rcFirst.TopLeft();
    EXPECT_GT(Count(canvas, RGB(0, 0, 0), rcSecond), 0);
    EXPECT_EQ(Count(canvas, kImageColor, rcAll), 16 * std::min(16, rcFirst.Height()));
    // The page drags it with the image list's own drag functions.
    EXPECT_TRUE(drag.BeginDrag(0, CPoint(hotSpot)));
    EXPECT_TRUE(CImageList::DragEnter(&list, CPoint(40, 60)));
    EXPECT_TRUE(CImageList::DragMove(CPoint(60, 90)));
    CImageList::EndDrag();
    list.SetImageList(nullptr, LVSIL_SMALL);
    drag.DeleteImageList();
}

TEST_F(NewListCtrl3Test, ChecksOfAnotherSizeAreTheBitmapResampled)
{
    // An empty row, so that only the check shows; the check images are made at the first draw,
    // at the size the list has then.
    list.m_nCheckSize = 32;
    Fill({{"", ""}}, LVS_EX_CHECKBOXES);
    list.SetCheck(0, TRUE);
    CRect rcRow;
    list.GetItemRect(0, &rcRow, LVIR_BOUNDS);
    // A white canvas, so that every pixel that is not white belongs to the check.
    const auto canvas = DrawRow(0, 0, RGB(255, 255, 255));
    // The box's extent: its first and last columns and rows that are not white.
    CRect rcInk(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
    for (int y = rcRow.top; y < rcRow.bottom; ++y) {
        for (int x = rcRow.left; x < rcRow.left + 60; ++x) {
            if (GetPixel(canvas->dc(), x, y) != RGB(255, 255, 255)) {
                rcInk.left = std::min(rcInk.left, x);
                rcInk.top = std::min(rcInk.top, y);
                rcInk.right = std::max(rcInk.right, x + 1);
                rcInk.bottom = std::max(rcInk.bottom, y + 1);
            }
        }
    }
    // The 13-pixel box of a 16-pixel cell, resampled to a 32-pixel cell, at the corner + (2, 1).
    EXPECT_GE(rcInk.left, rcRow.left + 2);
    // Twice the 13-pixel box is 26; 2 pixels are allowed for resampling.
    EXPECT_GE(rcInk.Width(), 13 * 2 - 2);
    EXPECT_LE(rcInk.right, rcRow.left + 2 + 32);
}

TEST_F(NewListCtrl3Test, TheWindowPaintsItsRowsThroughTheParent)
{
    Fill({{"<group>Kunden", ""}, {"<b>Anna", "<green>bezahlt"}, {"<tab>Bert", "<proz>60"}, {"<line>", ""},
          {"<subgroup>Privat", ""}, {"Clara", "<red>offen"}, {"Dieter", "<proz>-30"}},
         LVS_EX_CHECKBOXES);
    // Draws a full page through real painting and saves it as a picture for inspection.
    list.ApplyDefaultStyles();
    list.SetCheck(1, TRUE);
    list.SetCheck(2, TRUE);
    list.SelectOnly(5);
    list.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    RenderToPng(parent.m_hWnd, test_support::artifact_path("markup-list.png").c_str());
    // Reads the pixel 2 pixels below the top of a row, at a given x, in parent coordinates.
    const auto probe = [&](int nRow, int x) {
        CRect rc;
        list.GetItemRect(nRow, &rc, LVIR_BOUNDS);
        CPoint pt(x, rc.top + 2);
        list.MapWindowPoints(&parent, &pt, 1);
        return Probe(pt.x, pt.y);
    };
    // Row 0 is the group heading, row 5 the selected row and row 6 a plain row.
    EXPECT_EQ(probe(0, 300), list.m_crGroup);
    EXPECT_EQ(probe(5, 300), list.m_crSelection);
    EXPECT_EQ(probe(6, 300), list.m_crBackground);
    // The indented row's check stands in its own place, 20 pixels left of its text.
    CRect rcIcon;
    list.GetItemRect(2, &rcIcon, LVIR_ICON);
    // The middle of the check square, placed at (2, 1) from the indented row's icon rectangle.
    CPoint ptCheck(rcIcon.left + 2 + list.m_nCheckSize / 2, rcIcon.top + 1 + list.m_nCheckSize / 2);
    list.MapWindowPoints(&parent, &ptCheck, 1);
    EXPECT_NE(Probe(ptCheck.x, ptCheck.y), list.m_crBackground);
}

TEST_F(NewListCtrl3Test, AutoDeleteFreesTheListAfterItsLastMessage)
{
    // A heap list that deletes itself when its window is destroyed. The test never touches the
    // pointer again and only checks that the handle no longer maps to a permanent object.
    auto* pList = new CNewListCtrl3;
    pList->m_bAutoDelete = TRUE;
    ASSERT_TRUE(pList->Create(WS_CHILD | LVS_REPORT | LVS_OWNERDRAWFIXED, CRect(0, 0, 100, 100), &host, kListId + 1));
    const HWND hwnd = pList->m_hWnd;
    ::DestroyWindow(hwnd);
    // Under ASan a use after the delete or a second delete fails the run.
    EXPECT_EQ(CWnd::FromHandlePermanent(hwnd), nullptr);
}

} // namespace

} // namespace new_list_ctrl3_test
} // namespace
