/*
 * Tests CNewListCtrl5, an owner-drawn report list, placed inside a host window that records the
 * messages the list posts to it. Each test builds the list with Fill, then either drives it with
 * scripted clicks run in a nested message loop or calls it directly. It then checks the sort
 * order, the check states, the drawn pixels, the icon strips and self-deletion. SetUp creates the
 * host and saves the shared ListFontSize. TearDown destroys the list before the host and restores
 * ListFontSize, so a test that changes the global size does not pass that change on to later
 * tests.
 */
#include "framework/controls/new_list_ctrl5.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/base/x_font.h"
#include "framework/controls/list_messages.h"
#include "framework/controls/list_metrics.h"
#include "framework/controls/tint_palette.h"
#include "platform/win32/base/clock.h"
#include "platform/win32/user/nested_loop.h"
#include "resources/resource.h"
#include "tests/framework/controls/list_test_support.h"
#include "tests/framework/controls/fixtures/bitmap_ids.h"
#include "tests/support/artifact_path.h"
#include "tests/support/headless/menu_script.h"
#include "tests/support/strings.h"
#include "tests/support/temp_dir.h"

namespace {
namespace new_list_ctrl5_test {
namespace {

using namespace platform::user;

// Control id of the list; the lists created inside single tests use kListId + 1.
constexpr UINT kListId = 350;
constexpr DWORD kApart = 2000;
// The list's default background: column colours set out of range must still read back as this.
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(0xA4, 0, 0);
constexpr COLORREF kGreen = RGB(0, 0x90, 0x20);
constexpr COLORREF kGray = RGB(0x6E, 0x6E, 0x6E);
// Text and background colours given to column 1 and then looked for in its drawn cells.
constexpr COLORREF kColumnText = RGB(0x20, 0x40, 0x80);
constexpr COLORREF kColumnBack = RGB(0xE8, 0xF4, 0xFF);


// Returns the whole fixture file found under the fixtures folder of the directory named by
// SCRIVLO_TEST_DIR.
std::string ReadFixture(const char* pszName)
{
    return test_support::read_file(std::string(SCRIVLO_TEST_DIR) + "/fixtures/" + pszName);
}

class NewListCtrl5Test : public ControlSpyTest {
protected:
    void SetUp() override
    {
        // The base SetUp runs first, because the host is created as a child of the base fixture's
        // parent window.
        ControlSpyTest::SetUp();
        // Saved here so TearDown can undo any test that sets ListFontSize.
        m_nSavedFontSize = ListFontSize;
        // A failed ASSERT here stops the test before its body runs.
        ASSERT_TRUE(host.CreateEx(0, nullptr, "host", WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), &parent, 0));
    }
    void TearDown() override
    {
        // The list has a window only if Fill ran; the icon test creates its own lists and never
        // creates this one.
        if (list.m_hWnd != nullptr)
            list.DestroyWindow();
        host.DestroyWindow();
        ListFontSize = m_nSavedFontSize;
        ControlSpyTest::TearDown();
    }

    /// A report list of two columns, 150 and 200 wide, with rows of (column 0, column 1); each
    /// row's item data is its index.
    void Fill(std::initializer_list<std::pair<const char*, const char*>> rows, DWORD dwExStyle = 0)
    {
        // 380 by 260 pixels, inside the 400 by 300 host, with the owner-draw style so the list
        // paints its own rows.
        ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_OWNERDRAWFIXED, CRect(0, 0, 380, 260), &host,
                                kListId));
        // The extra bits are added to the current extended style rather than replacing it.
        if (dwExStyle != 0)
            list.SetExtendedStyle(list.GetExtendedStyle() | dwExStyle);
        list.SetColumnCount(2);
        list.SetColumnHeader(0, "Name");
        list.SetColumnHeader(1, "Wert");
        list.SetColumnWidth(0, 150);
        list.SetColumnWidth(1, 200);
        for (const auto& [first, second] : rows) {
            const int nRow = list.InsertRow(first, -1);
            list.SetCellText(nRow, 1, second);
            // Setting item data to the insert index lets a test read the data back after a sort
            // and recover each row's original position.
            list.SetItemData(nRow, static_cast<DWORD_PTR>(nRow));
        }
        // Pumping delivers the messages that building the list posted, and clearing the record
        // drops them so a test's expectations see only what the test itself causes.
        Pump();
        host.m_Posted.clear();
    }

    std::unique_ptr<MemoryCanvas> DrawRow(int nRow, UINT itemState = 0)
    {
        // Renders one row into a new memory canvas; itemState such as ODS_SELECTED is passed into
        // the draw.
        return DrawListRow(list, nRow, itemState);
    }

    static int Count(const MemoryCanvas& canvas, COLORREF cr, const RECT& area)
    {
        return CountPixels(canvas, cr, area);
    }

    CRect Cell(int nRow, int nColumn)
    {
        CRect rc;
        // The label rectangle of one sub-item, in the list's client coordinates, which are also
        // the canvas coordinates.
        list.GetSubItemRect(nRow, nColumn, LVIR_LABEL, rc);
        return rc;
    }

    /// The colour's run along the vertical middle of a cell: its first x and its length.
    static std::pair<int, int> RunAtMiddle(const MemoryCanvas& canvas, COLORREF cr, const CRect& cell)
    {
        // Only the single pixel row at the cell's vertical centre is scanned.
        const int y = cell.CenterPoint().y;
        int nFirst = -1;
        int nLength = 0;
        // nLength counts every matching pixel, even ones that are not next to each other. For
        // example, matches at x 10 to 14 give {10, 5}; no match at all gives {-1, 0}.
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
        bool bDone = false;
        // The final script step sets bDone, so the nested loop ends only after every step queued
        // before it has run.
        script::then([&] { bDone = true; });
        ASSERT_TRUE(run_nested_loop([&] { return bDone; }, what,
                                    [](MSG& msg) { return CWnd::WalkPreTranslateTree(nullptr, &msg) != FALSE; }));
        // Delivers the messages posted while the script ran, so the checks after RunScript can see
        // them.
        Pump();
    }

    CListParent host;
    CNewListCtrl5 list;
    int m_nSavedFontSize = -1;
};

TEST_F(NewListCtrl5Test, HeaderClicksSortTheSharedCellsAsTheReportOracleOrdersThem)
{
    // Maps each column name in field 1 to its cell texts in field 3, in file order, taken only
    // from "cells" lines that have four fields.
    std::map<std::string, std::vector<std::string>> columns;
    for (const std::string& line : test_support::split_lines(ReadFixture("list_sort_orders.tsv"))) {
        const std::vector<std::string> fields = test_support::split_fields(line);
        if (fields.size() == 4 && fields[0] == "cells")
            columns[fields[1]].push_back(fields[3]);
    }
    // Builds an empty list, then keeps one column, so header item 0 is the only column a click can
    // sort.
    Fill({});
    list.SetColumnCount(1);
    int nOrders = 0;
    // Each oracle line has four fields: a column name, a sort type, and the expected order as
    // comma-separated original indices.
    for (const std::string& line : test_support::split_lines(ReadFixture("report_sort_orders.tsv"))) {
        const std::vector<std::string> fields = test_support::split_fields(line);
        ASSERT_EQ(fields.size(), 4U) << line;
        SCOPED_TRACE(fields[1] + " type " + fields[2]);
        // Every line starts from a fresh set of rows. The item data is again the insert index, so
        // the order read back can be compared with the oracle.
        list.DeleteAllItems();
        for (const std::string& cell : columns[fields[1]]) {
            const int nRow = list.InsertRow(cell.c_str(), -1);
            list.SetItemData(nRow, static_cast<DWORD_PTR>(nRow));
        }
        // The column's sort type is written straight into the list before the header click that
        // sorts by it.
        list.m_SortTypes[0] = std::stoi(fields[2]);
        CRect rcHeader;
        ASSERT_TRUE(list.GetHeaderCtrl()->GetItemRect(0, &rcHeader));
        script::click(list.GetHeaderCtrl()->m_hWnd, rcHeader.CenterPoint());
        RunScript("header click");
        std::vector<int> order;
        for (int i = 0; i < list.GetItemCount(); ++i)
            order.push_back(static_cast<int>(list.GetItemData(i)));
        std::vector<int> expected;
        for (const std::string& field : test_support::split_fields(fields[3], ','))
            expected.push_back(std::stoi(field));
        EXPECT_EQ(order, expected);
        ++nOrders;
    }
    // Stops an empty fixture from letting the loop pass without checking anything.
    EXPECT_GT(nOrders, 0) << "the fixture holds orders";
}

TEST_F(NewListCtrl5Test, ChecksLiveInTheListViewOrUnderTheItemData)
{
    Fill({{"Anna", ""}, {"Bert", ""}, {"Clara", ""}}, LVS_EX_CHECKBOXES);
    list.SetCheck(1, 1);
    EXPECT_EQ(list.GetCheck(1), 1);
    // In the default mode the state is stored in the list view's own check box, so the base class
    // reads it too.
    EXPECT_TRUE(list.CListCtrl::GetCheck(1));
    list.SetCheck(1, 0);
    EXPECT_EQ(list.GetCheck(1), 0);
    Pump();
    host.m_Posted.clear();

    // Rows 0 and 1 share their item data, so they share their state.
    list.m_bItemDataChecks = TRUE;
    // Row 1 now has the item data 0, the same as row 0.
    list.SetItemData(1, 0);
    list.SetCheck(0, 2);
    EXPECT_EQ(list.GetCheck(0), 2);
    EXPECT_EQ(list.GetCheck(1), 2);
    // Row 2 keeps its item data 2, and nothing has stored a state under it.
    EXPECT_EQ(list.GetCheck(2), 0) << "item data never stored";
    Pump();
    // Only one state-change message is posted, for row 0, even though row 1 shows the same state.
    EXPECT_EQ(host.m_Posted, (std::vector<ListPosted> {{UM_LISTSTATECHANGE, 0}}));
}

TEST_F(NewListCtrl5Test, ClicksInTheCheckSquareCycleTheStateAndClicksBesideSelect)
{
    // The second row begins with the <tab> markup, which indents it.
    Fill({{"Anna", ""}, {"<tab>Bert", ""}}, LVS_EX_CHECKBOXES);
    // The ASSERT stops the test early, because xIndented below is computed from the icon size.
    ASSERT_GT(list.m_nIconSize, 0) << "the theme's strips give the list icons";
    CRect rcRow;
    list.GetItemRect(0, &rcRow, LVIR_BOUNDS);
    // Seven pixels into the row falls inside the check square of a row that is not indented.
    const int xSquare = rcRow.left + 7;
    // An indented row has its square one icon and a quarter further right.
    const int xIndented = xSquare + list.m_nIconSize + list.m_nIconSize / 4;
    struct Case {
        const char* what;
        BOOL bItemData;
        int row;
        int x;
        int nCheck;
    };
    // The cases run in order and build on each other. Two-state mode turns row 0 on, then off.
    // Three-state mode goes 0, 1, 2 and back to 0. The last click lands 120 pixels in, away from
    // any square. With 16-pixel icons, the indented square lies 20 pixels right of xSquare.
    const Case cases[] = {
        {"two states: on", FALSE, 0, xSquare, 1},
        {"two states: off", FALSE, 0, xSquare, 0},
        {"three states: 1", TRUE, 0, xSquare, 1},
        {"three states: 2", TRUE, 0, xSquare, 2},
        {"three states: back to 0", TRUE, 0, xSquare, 0},
        {"indented square", TRUE, 1, xIndented, 1},
        {"beside the square", TRUE, 0, rcRow.left + 120, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        list.m_bItemDataChecks = c.bItemData;
        CRect rc;
        list.GetItemRect(c.row, &rc, LVIR_BOUNDS);
        script::click(list.m_hWnd, CPoint(c.x, rc.CenterPoint().y));
        RunScript(c.what);
        EXPECT_EQ(list.GetCheck(c.row), c.nCheck);
        ASSERT_FALSE(host.m_Posted.empty());
        // Every click, even the one beside the square, must end with a state-change message posted
        // for the clicked row.
        EXPECT_EQ(host.m_Posted.back(), (ListPosted {UM_LISTSTATECHANGE, WPARAM(c.row)}));
        host.m_Posted.clear();
    }
    EXPECT_EQ(list.GetSelectionMark(), 0) << "the click beside the square selected the row";
}

TEST_F(NewListCtrl5Test, CellsDrawTheirMarkupInTheColumnColours)
{
    // A size of -1 lets the first draw pick the default, which the next check expects to be 90.
    ListFontSize = -1;
    // Rows of "W" glyphs give enough ink to count the text colour in every cell.
    Fill({{"<strike><green>WWWW", "WWWW"}, {"<b><gray>WWWW", "<red>WWWW"}, {"WWWW", "WWWW"}});
    EXPECT_EQ(ListFontSize, 90) << "the first draw settles the default size";
    list.SetColumnColors(1, kColumnText, kColumnBack);
    struct Case {
        const char* what;
        int row;
        int column;
        UINT state;
        COLORREF fill;
        COLORREF text;
    };
    // A cell passes when its fill colour covers more than half its area and its text colour shows
    // at least once. A selected row uses the list's own selection colours instead of the column's
    // colours.
    const Case cases[] = {
        {"struck green", 0, 0, 0, kWhite, kGreen},
        {"bold grey", 1, 0, 0, kWhite, kGray},
        {"the column's colours", 0, 1, 0, kColumnBack, kColumnText},
        {"red on the column's background", 1, 1, 0, kColumnBack, kRed},
        {"selection wins", 2, 1, ODS_SELECTED, list.m_crSelection, list.m_crSelectionText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto canvas = DrawRow(c.row, c.state);
        const CRect rcCell = Cell(c.row, c.column);
        EXPECT_GT(Count(*canvas, c.fill, rcCell), rcCell.Width() * rcCell.Height() / 2);
        EXPECT_GT(Count(*canvas, c.text, rcCell), 0);
    }

    // A drop target gets a dotted line along its top.
    list.SetItemState(2, LVIS_DROPHILITED, LVIS_DROPHILITED);
    CRect rcRow;
    list.GetItemRect(2, &rcRow, LVIR_BOUNDS);
    // A rectangle one pixel high along the top edge of row 2.
    const CRect rcTop(rcRow.left, rcRow.top, rcRow.right, rcRow.top + 1);
    const int nDots = Count(*DrawRow(2), RGB(0x14, 0x50, 0xA0), rcTop);
    // The dotted colour must cover more than a quarter of the row's width but less than the width
    // minus 10, which a solid line would reach.
    EXPECT_GT(nDots, rcRow.Width() / 4);
    EXPECT_LT(nDots, rcRow.Width() - 10);

    // Columns beyond the coloured ones keep the defaults.
    for (int nColumn : {-1, CNewListCtrl5::MAX_COLORED_COLUMNS}) {
        // Both -1 and MAX_COLORED_COLUMNS are outside the coloured columns, so setting them has no
        // effect and the getters still return the defaults.
        list.SetColumnColors(nColumn, kColumnText, kColumnBack);
        EXPECT_EQ(list.GetColumnBackColor(nColumn), kWhite);
        EXPECT_EQ(list.GetColumnTextColor(nColumn), RGB(0x1E, 0x1E, 0x1E));
    }
}

TEST_F(NewListCtrl5Test, PercentBarsTakeTheTintsAndStayInTheCell)
{
    // Palette tints for positive and negative bars.
    const COLORREF crPositive = GetPaletteColor(16 + 2);
    const COLORREF crNegative = GetPaletteColor(16 + 4);
    // INT_MIN is the most negative percentage possible; the case below expects it to fill the
    // whole text width, the same as -250.
    const std::string minimum = "<proz>" + std::to_string(INT_MIN);
    Fill({{"a", "<proz>0"}, {"b", "<proz>-250"}, {"c", "<proz>40"}, {"d", minimum.c_str()}});
    // The text box of column 1 is its cell less 3 pixels on each side.
    const int nWidth = Cell(0, 1).Width() - 6;
    struct Case {
        int row;
        COLORREF color;
        int length;
    };
    // A bar at 0 still draws 5 pixels. Both -250 and INT_MIN fill nWidth. A bar at 40 takes 40 *
    // nWidth / 100 with integer division, so a 200-pixel cell (nWidth 194) gives 77.
    const Case cases[] = {{0, crPositive, 5}, {1, crNegative, nWidth}, {2, crPositive, 40 * nWidth / 100},
                          {3, crNegative, nWidth}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        const CRect rcCell = Cell(c.row, 1);
        const auto [nFirst, nLength] = RunAtMiddle(*DrawRow(c.row), c.color, rcCell);
        // Every bar starts 3 pixels into its cell.
        EXPECT_EQ(nFirst, rcCell.left + 3);
        EXPECT_EQ(nLength, c.length);
    }
}

TEST_F(NewListCtrl5Test, IconsComeFromTheStripThatFitsTheFontScaledToIt)
{
    TEXTMETRIC tm {};
    struct Case {
        const char* what;
        int nFontSize;
        UINT nSmall;
        UINT nLarge;
        UINT nCustom;
        int nMinSize;
        int nImages;
    };
    // With both strips given, the large strip is used, cut into 89 images. With only the small
    // strip, there are 2 images. At font size 110, the custom strip gives 89 images with a minimum
    // size of 24.
    const Case cases[] = {
        {"both strips: the large one, cut into 32-pixel cells", 90, IDB_HELP_PANE_BUTTONS, IDB_TEST_STRIP_89_CELLS, 0,
         16, 89},
        {"only the small strip at small sizes", 90, IDB_HELP_PANE_BUTTONS, 0, 0, 16, 2},
        {"the custom strip for larger fonts", 110, IDB_HELP_PANE_BUTTONS, 0, IDB_TEST_STRIP_89_CELLS, 24, 89},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ListFontSize = c.nFontSize;
        GetFontTextMetrics(tm, c.nFontSize, GetDialogFontName());
        // The expected icon size is the larger of the case's minimum and the font's text height.
        // For example, a minimum of 16 and a tmHeight of 15 give 16.
        const int nSize = std::max(c.nMinSize, int(tm.tmHeight));
        // A new list for each case, with its strip members set before Create and before the first
        // draw.
        CNewListCtrl5 icons;
        icons.m_nImageStrip = c.nSmall;
        icons.m_nImageStripLarge = c.nLarge;
        icons.m_nCustomStrip = c.nCustom;
        ASSERT_TRUE(icons.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_OWNERDRAWFIXED, CRect(0, 0, 300, 100), &host,
                                 kListId + 1));
        icons.InsertColumn(0, "A", LVCFMT_LEFT, 200);
        icons.InsertItem(0, "x", 0);
        // A synchronous redraw builds the image lists before they are checked.
        icons.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        EXPECT_EQ(icons.m_nIconSize, nSize);
        // The normal and the selected image lists must both have the same count and the same
        // square cell size.
        for (CImageList* pImages : {&icons.m_Images, &icons.m_SelectedImages}) {
            EXPECT_EQ(pImages->GetImageCount(), c.nImages);
            IMAGEINFO info {};
            ASSERT_TRUE(pImages->GetImageInfo(0, &info));
            EXPECT_EQ(CRect(info.rcImage).Size(), CSize(nSize, nSize));
        }
        icons.DestroyWindow();
    }
}

TEST_F(NewListCtrl5Test, ColumnBackgroundsReachBelowTheRowsAndTheListIsRendered)
{
    Fill({{"<b>Anna", "<green>bezahlt"}, {"<tab>Bert", "<proz>60"}, {"Clara", "<red>offen"},
          {"<strike>Dieter", "<proz>-30"}},
         LVS_EX_CHECKBOXES);
    list.SetColumnColors(1, kColumnText, kColumnBack);
    list.m_bItemDataChecks = TRUE;
    list.SetCheck(0, 1);
    list.SetCheck(2, 2);
    // The default styles and a selection on row 2 are applied before the picture is rendered.
    list.ApplyDefaultStyles();
    list.SelectOnly(2);
    list.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    // The PNG is written for a person to look at; the probes below do the actual checking.
    RenderToPng(parent.m_hWnd, test_support::artifact_path("coloured-list.png").c_str());
    // Probe reads the parent's rendering, so each point is mapped from list client coordinates to
    // parent coordinates.
    const auto probe = [&](int x, int y) {
        CPoint pt(x, y);
        list.MapWindowPoints(&parent, &pt, 1);
        return Probe(pt.x, pt.y);
    };
    const CRect rcSecond = Cell(0, 1);
    // y 240 lies below the four rows. There, column 1 still shows its background, while column 0
    // and the area right of both columns (150 + 200 < 370) stay white.
    EXPECT_EQ(probe(rcSecond.CenterPoint().x, 240), kColumnBack);
    EXPECT_EQ(probe(20, 240), kWhite);
    EXPECT_EQ(probe(370, 240), kWhite) << "right of the last column";
    CRect rcSelected;
    list.GetItemRect(2, &rcSelected, LVIR_BOUNDS);
    // A point inside the selected row's column 1 shows the selection colour, not the column's
    // background.
    EXPECT_EQ(probe(rcSecond.right - 2, rcSelected.top + 1), list.m_crSelection);
}

TEST_F(NewListCtrl5Test, AutoDeleteFreesTheListOnceAfterItsLastMessage)
{
    // Allocated on the heap and never deleted by the test, because m_bAutoDelete makes the list
    // free itself when its window is destroyed.
    auto* pList = new CNewListCtrl5;
    pList->m_bAutoDelete = TRUE;
    ASSERT_TRUE(pList->Create(WS_CHILD | LVS_REPORT | LVS_OWNERDRAWFIXED, CRect(0, 0, 100, 100), &host, kListId + 1));
    const HWND hwnd = pList->m_hWnd;
    ::DestroyWindow(hwnd);
    // Under ASan a use after the delete or a second delete fails the run.
    EXPECT_EQ(CWnd::FromHandlePermanent(hwnd), nullptr);
}

} // namespace

} // namespace new_list_ctrl5_test
} // namespace
