/*
 * Checks list view layout: item and sub-item rectangles in report view with state and small image
 * lists, hit testing, header height, scrolling, owner-draw row measuring, and icon-view grids.
 * make_report builds three columns of 150, 120 and 100 pixels, 370 in all, and fills the rows.
 * images creates image lists that TearDown later destroys. Expected rectangles are worked out from
 * the measured header height and row height rather than fixed pixel values, so they hold for any
 * font.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/win32/controls/header.h"
#include "platform/win32/controls/image_list.h"
#include "platform/win32/controls/list_view.h"
#include "platform/win32/user/scroll_bars.h"
#include "tests/platform/win32/controls/control_fixture.h"

namespace {
namespace list_view_geometry_test {
namespace {

using namespace control_test;

class ListViewGeometryTest : public ControlTest {
protected:
    void TearDown() override
    {
        // Destroys every image list that images created during the test, before the base class
        // tears down the windows.
        for (HIMAGELIST list : lists)
            ImageList_Destroy(list);
        ControlTest::TearDown();
    }

    /// A report with columns of 150, 120 and 100 pixels and `count` items.
    HWND make_report(DWORD style, int count, RECT at = { 10, 10, 310, 210 })
    {
        HWND list = create(WC_LISTVIEWA, "", LVS_REPORT | style, at, 300);
        const int widths[] = { 150, 120, 100 };
        for (int i = 0; i < 3; ++i) {
            LVCOLUMNA column {};
            column.mask = LVCF_TEXT | LVCF_WIDTH;
            column.pszText = const_cast<char*>("Spalte");
            column.cx = widths[i];
            // Each insert must return its own position, so the columns end up at 0, 1 and 2 in
            // order.
            EXPECT_EQ(SendMessageA(list, LVM_INSERTCOLUMNA, WPARAM(i), reinterpret_cast<LPARAM>(&column)), i);
        }
        fill(list, count);
        return list;
    }

    // Meant for an empty list: row i is inserted at index i, so each index equals lParam - 100; on
    // a list that already has rows, the new rows would go in front of the old ones.
    static void fill(HWND list, int count)
    {
        for (int i = 0; i < count; ++i) {
            const std::string text = "Zeile " + std::to_string(i);
            LVITEMA item {};
            item.mask = LVIF_TEXT | LVIF_PARAM;
            item.iItem = i;
            item.pszText = const_cast<char*>(text.c_str());
            item.lParam = 100 + i;
            SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
        }
    }

    HIMAGELIST images(HWND list, int kind, int size)
    {
        // 24-bit colour with a mask, with room for one image and growth by one; the handle is kept
        // in lists so that TearDown can free it.
        HIMAGELIST images = ImageList_Create(size, size, ILC_COLOR24 | ILC_MASK, 1, 1);
        lists.push_back(images);
        SendMessageA(list, LVM_SETIMAGELIST, WPARAM(kind), reinterpret_cast<LPARAM>(images));
        return images;
    }

    // code travels in left, as LVM_GETITEMRECT expects.
    static RECT item_rect(HWND list, int item, int code)
    {
        RECT r {};
        r.left = code;
        EXPECT_TRUE(SendMessageA(list, LVM_GETITEMRECT, WPARAM(item), reinterpret_cast<LPARAM>(&r)));
        return r;
    }

    // LVM_GETSUBITEMRECT reads the sub-item index from top and the part code from left.
    static RECT sub_item_rect(HWND list, int item, int sub_item, int code)
    {
        RECT r {};
        r.top = sub_item;
        r.left = code;
        EXPECT_TRUE(SendMessageA(list, LVM_GETSUBITEMRECT, WPARAM(item), reinterpret_cast<LPARAM>(&r)));
        return r;
    }

    static int header_height(HWND list)
    {
        RECT r {};
        // Measures the header child window, whose bottom edge is where the first row begins.
        GetWindowRect(reinterpret_cast<HWND>(SendMessageA(list, LVM_GETHEADER, 0, 0)), &r);
        return r.bottom - r.top;
    }

    // Measures row 0, so the list needs at least one item, otherwise the EXPECT inside item_rect
    // fails.
    static int row_height(HWND list)
    {
        const RECT bounds = item_rect(list, 0, LVIR_BOUNDS);
        return bounds.bottom - bounds.top;
    }

    static int top_index(HWND list) { return int(SendMessageA(list, LVM_GETTOPINDEX, 0, 0)); }

    std::vector<HIMAGELIST> lists;
};

void expect_rect(const RECT& actual, const RECT& expected)
{
    EXPECT_EQ(actual.left, expected.left);
    EXPECT_EQ(actual.top, expected.top);
    EXPECT_EQ(actual.right, expected.right);
    EXPECT_EQ(actual.bottom, expected.bottom);
}

TEST_F(ListViewGeometryTest, ItemAndSubItemRectanglesFollowColumnsImagesAndScroll)
{
    HWND list = make_report(0, 20);
    // The state list is set first; with both lists at 16 pixels the state image takes x 0-16 and
    // the icon x 16-32, which the expected rectangles rely on.
    images(list, LVSIL_STATE, 16);
    images(list, LVSIL_SMALL, 16);
    const int top = header_height(list);
    const int h = row_height(list);
    ASSERT_GT(top, 0);
    ASSERT_GT(h, 0);

    struct Case {
        const char* name;
        int item;
        int sub_item; ///< -1: LVM_GETITEMRECT
        int code;
        RECT expected;
    };
    // Row n spans top + n*h to top + (n+1)*h, bounds reach 370 (the sum of the column widths), and
    // column 0's label ends at 150; item 2's label is therefore 32..150 by top+2h..top+3h.
    const Case unscrolled[] = {
        { "bounds", 0, -1, LVIR_BOUNDS, { 0, top, 370, top + h } },
        { "icon after the state image", 0, -1, LVIR_ICON, { 16, top, 32, top + h } },
        { "label", 2, -1, LVIR_LABEL, { 32, top + 2 * h, 150, top + 3 * h } },
        { "select bounds", 2, -1, LVIR_SELECTBOUNDS, { 16, top + 2 * h, 150, top + 3 * h } },
        { "sub-item 0 label is column 0's", 1, 0, LVIR_LABEL, { 32, top + h, 150, top + 2 * h } },
        { "sub-item 1", 1, 1, LVIR_BOUNDS, { 150, top + h, 270, top + 2 * h } },
        { "sub-item 2 label", 1, 2, LVIR_LABEL, { 270, top + h, 370, top + 2 * h } },
    };
    for (const Case& c : unscrolled) {
        SCOPED_TRACE(c.name);
        expect_rect(c.sub_item < 0 ? item_rect(list, c.item, c.code) : sub_item_rect(list, c.item, c.sub_item, c.code),
            c.expected);
    }

    // Two rows down (LVM_SCROLL takes pixels and rounds to rows) and 30 pixels right.
    EXPECT_TRUE(SendMessageA(list, LVM_SCROLL, 30, 2 * h - 3));
    // Although 2h - 3 pixels is short of two rows, the top index still lands on 2, so the pixel
    // count is not rounded down; the vertical bar counts rows and the horizontal bar counts
    // pixels.
    EXPECT_EQ(top_index(list), 2);
    EXPECT_EQ(GetScrollPos(list, SB_VERT), 2);
    EXPECT_EQ(GetScrollPos(list, SB_HORZ), 30);
    // Item 3 is now one row below the top (3 - 2), and every x moves left by 30: bounds 0..370
    // become -30..340, and sub-item 1's 150..270 becomes 120..240.
    expect_rect(item_rect(list, 3, LVIR_BOUNDS), { -30, top + h, 340, top + 2 * h });
    expect_rect(sub_item_rect(list, 3, 1, LVIR_BOUNDS), { 120, top + h, 240, top + 2 * h });
    // The header scrolls with the columns.
    HWND header = reinterpret_cast<HWND>(SendMessageA(list, LVM_GETHEADER, 0, 0));
    POINT origin { 0, 0 };
    // The header's origin in list coordinates shows that it moved left by the same 30 pixels as
    // the columns.
    MapWindowPoints(header, list, &origin, 1);
    EXPECT_EQ(origin.x, -30);

    RECT r {};
    r.left = LVIR_BOUNDS;
    // Item 20 is one past the last of the 20 rows, so the call fails.
    EXPECT_FALSE(SendMessageA(list, LVM_GETITEMRECT, 20, reinterpret_cast<LPARAM>(&r)));
    // Part code 9 is rejected even for a valid item.
    r.left = 9;
    EXPECT_FALSE(SendMessageA(list, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&r)));
    // Brace order fills left, then top, so LVIR_BOUNDS is the code and 3 is the sub-item, one past
    // the three columns 0..2.
    r = { LVIR_BOUNDS, 3, 0, 0 };
    EXPECT_FALSE(SendMessageA(list, LVM_GETSUBITEMRECT, 0, reinterpret_cast<LPARAM>(&r)));
}

TEST_F(ListViewGeometryTest, HitTestNamesThePartAndOnlyColumnZeroHitsWithoutFullRowSelect)
{
    HWND list = make_report(0, 5);
    images(list, LVSIL_STATE, 16);
    images(list, LVSIL_SMALL, 16);
    const int top = header_height(list);
    const int h = row_height(list);
    // Vertical middle of item 1: one whole row below the header plus half a row.
    const int row1 = top + h + h / 2;

    struct Case {
        const char* name;
        POINT pt;
        bool sub_items;
        DWORD extended;
        UINT flags;
        int item;
        int sub_item;
    };
    // x 8 lies in the state image (0-16), x 20 in the icon (16-32) and x 100 in the label
    // (32-150); x 200 lies in column 1, which counts as item 1 only with full-row select or a
    // sub-item test; top + 6h lies below the five rows, which end at top + 5h.
    const Case cases[] = {
        { "state image", { 8, row1 }, false, 0, LVHT_ONITEMSTATEICON, 1, 0 },
        { "icon", { 20, row1 }, false, 0, LVHT_ONITEMICON, 1, 0 },
        { "label", { 100, row1 }, false, 0, LVHT_ONITEMLABEL, 1, 0 },
        { "second column without full row", { 200, row1 }, false, 0, LVHT_NOWHERE, -1, 0 },
        { "second column with full row", { 200, row1 }, false, LVS_EX_FULLROWSELECT, LVHT_ONITEMLABEL, 1, 0 },
        { "sub-item hit test finds the cell", { 200, row1 }, true, 0, LVHT_ONITEMLABEL, 1, 1 },
        { "below the last row", { 100, top + 6 * h }, true, 0, LVHT_NOWHERE, -1, -1 },
        { "under the header", { 100, top / 2 }, true, 0, LVHT_NOWHERE, -1, -1 },
        { "above the client", { 100, -4 }, false, 0, LVHT_ABOVE, -1, 0 },
        { "below the client", { 100, 500 }, false, 0, LVHT_BELOW, -1, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // wParam masks just the full-row bit and lParam gives its new value, so each case sets or
        // clears it and no case inherits the previous one's setting.
        SendMessageA(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, c.extended);
        LVHITTESTINFO info {};
        info.pt = c.pt;
        // The return value must equal iItem, which is -1 on a miss; iSubItem is compared only for
        // sub-item tests.
        const LRESULT hit = SendMessageA(list, c.sub_items ? LVM_SUBITEMHITTEST : LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&info));
        EXPECT_EQ(hit, c.item);
        EXPECT_EQ(info.flags, c.flags);
        EXPECT_EQ(info.iItem, c.item);
        if (c.sub_items) {
            EXPECT_EQ(info.iSubItem, c.sub_item);
        }
    }
}

TEST_F(ListViewGeometryTest, HiddenHeaderHasHeightZero)
{
    HWND hidden = make_report(LVS_NOCOLUMNHEADER, 3);
    // With no header, the first row starts at the top of the client area.
    EXPECT_EQ(item_rect(hidden, 0, LVIR_BOUNDS).top, 0);
    EXPECT_FALSE(IsWindowVisible(reinterpret_cast<HWND>(SendMessageA(hidden, LVM_GETHEADER, 0, 0))));
    EXPECT_EQ(header_height(hidden), 0);

    // Placed at y 220, below the first list's rectangle.
    HWND shown = make_report(0, 3, { 10, 220, 310, 290 });
    EXPECT_TRUE(IsWindowVisible(reinterpret_cast<HWND>(SendMessageA(shown, LVM_GETHEADER, 0, 0))));
    EXPECT_GT(header_height(shown), 0);
    // With the header shown, rows start directly below it.
    EXPECT_EQ(item_rect(shown, 0, LVIR_BOUNDS).top, header_height(shown));
}

TEST_F(ListViewGeometryTest, EnsureVisibleScrollsAsLittleAsPossible)
{
    HWND list = make_report(0, 50);
    const int h = row_height(list);
    // A client that shows some whole rows and part of one more.
    RECT window {};
    GetWindowRect(list, &window);
    RECT client {};
    GetClientRect(list, &client);
    // Window height minus client height covers the borders and any horizontal bar, and is added
    // back so the client gets the intended height.
    const int frame = (window.bottom - window.top) - client.bottom;
    // The client holds the header plus 6.5 rows, so six rows fit whole and item 6 shows half;
    // LVM_GETCOUNTPERPAGE counts only whole rows, giving 6.
    const int height = header_height(list) + 6 * h + h / 2 + frame;
    SetWindowPos(list, nullptr, 0, 0, window.right - window.left, height, SWP_NOMOVE | SWP_NOZORDER);
    const int page = int(SendMessageA(list, LVM_GETCOUNTPERPAGE, 0, 0));
    ASSERT_EQ(page, 6);

    struct Step {
        int item;
        BOOL partial;
        int top;
    };
    // Expected tops: a fully shown row causes no scroll; with partial TRUE the half-shown item 6
    // is enough; without it the list scrolls until item 6 is the last whole row, top 6 - 6 + 1 =
    // 1. Moving down puts the item on the bottom row (30 gives top 25, 49 gives 44); moving up
    // puts it on the top row (10).
    const Step steps[] = {
        { 3, FALSE, 0 },         // already visible
        { 6, TRUE, 0 },          // the part-shown row counts with the flag
        { 6, FALSE, 1 },         // and scrolls one row without it
        { 30, FALSE, 30 - page + 1 },
        { 49, FALSE, 49 - page + 1 },
        { 10, FALSE, 10 },
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.item);
        EXPECT_TRUE(SendMessageA(list, LVM_ENSUREVISIBLE, WPARAM(s.item), s.partial));
        EXPECT_EQ(top_index(list), s.top);
        EXPECT_EQ(GetScrollPos(list, SB_VERT), s.top);
    }
    // Index 50 is past the rows 0..49 and fails.
    EXPECT_FALSE(SendMessageA(list, LVM_ENSUREVISIBLE, 50, FALSE));
}

TEST_F(ListViewGeometryTest, ScrollBarsClampAndFollowTheCount)
{
    HWND list = make_report(0, 40);
    const int page = int(SendMessageA(list, LVM_GETCOUNTPERPAGE, 0, 0));
    // SB_BOTTOM shows the last page at top 40 - page; a further line down is clamped there, and a
    // page up moves back one full page.
    SendMessageA(list, WM_VSCROLL, SB_BOTTOM, 0);
    EXPECT_EQ(top_index(list), 40 - page);
    SendMessageA(list, WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(top_index(list), 40 - page);
    SendMessageA(list, WM_VSCROLL, SB_PAGEUP, 0);
    EXPECT_EQ(top_index(list), 40 - 2 * page);

    // The horizontal range is the 370-pixel column total, so at the right end the position is 370
    // minus the client width.
    SendMessageA(list, WM_HSCROLL, SB_RIGHT, 0);
    RECT client {};
    GetClientRect(list, &client);
    EXPECT_EQ(GetScrollPos(list, SB_HORZ), 370 - client.right);

    // Fewer items than a page: no vertical scrolling at all.
    SendMessageA(list, LVM_DELETEALLITEMS, 0, 0);
    // Two rows fit on one page, leaving nothing to scroll: the position is 0 and WS_VSCROLL is
    // gone from the style.
    fill(list, 2);
    EXPECT_EQ(top_index(list), 0);
    SCROLLINFO info {};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    GetScrollInfo(list, SB_VERT, &info);
    EXPECT_EQ(info.nPos, 0);
    EXPECT_FALSE(GetWindowLongA(list, GWL_STYLE) & WS_VSCROLL);
}

TEST_F(ListViewGeometryTest, RowsInsertedWithoutRedrawGetTheirBarWhenRedrawReturns)
{
    HWND list = make_report(0, 0);
    // Rows are inserted with redraw off; the checks below require the vertical bar to be brought
    // up to date once redraw is turned back on.
    SendMessageA(list, WM_SETREDRAW, FALSE, 0);
    fill(list, 40);
    SendMessageA(list, WM_SETREDRAW, TRUE, 0);
    const int page = int(SendMessageA(list, LVM_GETCOUNTPERPAGE, 0, 0));
    SCROLLINFO info {};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    GetScrollInfo(list, SB_VERT, &info);
    EXPECT_TRUE(GetWindowLongA(list, GWL_STYLE) & WS_VSCROLL);
    // nMax is the last row index (40 rows, 0..39) and nPage the number of whole rows per page, so
    // the bar's range is counted in rows.
    EXPECT_EQ(info.nMax, 39);
    EXPECT_EQ(int(info.nPage), page);
    SendMessageA(list, WM_VSCROLL, SB_BOTTOM, 0);
    EXPECT_EQ(top_index(list), 40 - page);
}

TEST_F(ListViewGeometryTest, RowsAreMeasuredLazilyAndAgainAfterFontAndPositionChanges)
{
    int measured = 0;
    // Answers each WM_MEASUREITEM with 20 plus the call count, so successive measurements give 21,
    // 22 and 23, and the row height shows whether the list measured again.
    answer() = [&](HWND, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        if (message != WM_MEASUREITEM)
            return std::nullopt;
        auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        EXPECT_EQ(measure->CtlType, ODT_LISTVIEW);
        EXPECT_EQ(measure->CtlID, 300u);
        EXPECT_GT(measure->itemHeight, 0u); // preset to the list's own height
        ++measured;
        measure->itemHeight = 20 + UINT(measured);
        return TRUE;
    };
    // LVS_OWNERDRAWFIXED makes the list ask its parent for the row height.
    HWND list = make_report(LVS_OWNERDRAWFIXED, 0);
    pump();
    EXPECT_EQ(measured, 0); // nothing inside CreateWindowEx or for an empty list

    // Adding the first rows triggers one measurement, which gives row 0 a height of 21.
    fill(list, 3);
    EXPECT_EQ(row_height(list), 21);
    EXPECT_EQ(measured, 1);

    // A font change measures again even though lParam asks for no redraw.
    SendMessageA(list, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    EXPECT_EQ(measured, 2);
    EXPECT_EQ(row_height(list), 22);

    WINDOWPOS pos {};
    pos.hwnd = list;
    pos.flags = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER;
    RECT window {};
    GetWindowRect(list, &window);
    pos.cx = window.right - window.left;
    pos.cy = window.bottom - window.top;
    // WM_WINDOWPOSCHANGED is sent directly with an unchanged size, so the new measurement comes
    // from the message itself, not from a real resize.
    SendMessageA(list, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
    EXPECT_EQ(measured, 3);
    EXPECT_EQ(row_height(list), 23);
}

TEST_F(ListViewGeometryTest, IconViewArrangesCellsAndTellsIconFromLabel)
{
    HWND list = create(WC_LISTVIEWA, "", LVS_ICON, { 10, 10, 390, 290 }, 300);
    fill(list, 8);
    // LVM_GETITEMSPACING packs the cell width in the low word and the cell height in the high
    // word.
    const DWORD spacing = DWORD(SendMessageA(list, LVM_GETITEMSPACING, FALSE, 0));
    const int cx = LOWORD(spacing);
    const int cy = HIWORD(spacing);
    RECT client {};
    GetClientRect(list, &client);
    // Whole cells per row; the asserts keep this between 3 and 7, so the eight items take at least
    // two rows and item `columns` starts the second row.
    const int columns = client.right / cx;
    ASSERT_GT(columns, 2);
    ASSERT_LT(columns, 8);

    for (int item : { 0, 1, columns, 7 }) {
        SCOPED_TRACE(item);
        const RECT icon = item_rect(list, item, LVIR_ICON);
        const RECT label = item_rect(list, item, LVIR_LABEL);
        // Item i sits at column i % columns and row i / columns, with its icon centred in the
        // cell; with 4 columns, item 7 is centred at 3*cx + cx/2.
        EXPECT_EQ((icon.left + icon.right) / 2, (item % columns) * cx + cx / 2);
        EXPECT_GE(icon.top, (item / columns) * cy);
        EXPECT_GE(label.top, icon.bottom); // the label is below the image, centred on it
        // Sums of the edges are compared instead of centres, allowing one pixel of rounding when
        // the label is centred.
        EXPECT_LE(std::abs((label.left + label.right) - (icon.left + icon.right)), 1);

        LVHITTESTINFO info {};
        info.pt = { (icon.left + icon.right) / 2, (icon.top + icon.bottom) / 2 };
        EXPECT_EQ(SendMessageA(list, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)), item);
        EXPECT_EQ(info.flags, LVHT_ONITEMICON);
        info.pt = { (label.left + label.right) / 2, (label.top + label.bottom) / 2 };
        EXPECT_EQ(SendMessageA(list, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)), item);
        EXPECT_EQ(info.flags, LVHT_ONITEMLABEL);
    }
    LVHITTESTINFO empty {};
    // Item 7 is the last item, so the next grid position after it holds nothing; 10 pixels down
    // keeps the point inside that row.
    empty.pt = { (7 % columns + 1) * cx + cx / 2, (7 / columns) * cy + 10 }; // the cell after the last item
    EXPECT_EQ(SendMessageA(list, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&empty)), -1);
    EXPECT_EQ(empty.flags, LVHT_NOWHERE);

    // A larger spacing re-arranges; the old spacing comes back.
    EXPECT_EQ(DWORD(SendMessageA(list, LVM_SETICONSPACING, 0, MAKELPARAM(140, 100))), spacing);
    // With 140-pixel cells, item 3 falls in the second row (3 / 2 = 1), exactly one new cell
    // height of 100 below item 0.
    EXPECT_EQ(item_rect(list, 3, LVIR_ICON).top, 100 + item_rect(list, 0, LVIR_ICON).top); // two cells a row
    EXPECT_EQ(LOWORD(SendMessageA(list, LVM_GETITEMSPACING, FALSE, 0)), 140);
}

TEST_F(ListViewGeometryTest, IconViewScrollsByPixelsAndMovesToGridNeighbours)
{
    HWND list = create(WC_LISTVIEWA, "", LVS_ICON, { 10, 10, 310, 210 }, 300);
    fill(list, 30);
    const int cy = HIWORD(SendMessageA(list, LVM_GETITEMSPACING, FALSE, 0));
    RECT client {};
    GetClientRect(list, &client);
    const int columns = client.right / LOWORD(SendMessageA(list, LVM_GETITEMSPACING, FALSE, 0));

    // The list scrolls just far enough that the bottom of item 29's grid row meets the client
    // bottom, with the position counted in pixels; with 4 columns, item 29 is in row 7, whose
    // bottom is at 8 * cy.
    EXPECT_TRUE(SendMessageA(list, LVM_ENSUREVISIBLE, 29, FALSE));
    const int row_bottom = (29 / columns + 1) * cy;
    EXPECT_EQ(GetScrollPos(list, SB_VERT), row_bottom - client.bottom);
    EXPECT_LE(item_rect(list, 29, LVIR_BOUNDS).bottom, client.bottom);

    struct Step {
        UINT key;
        int focus;
    };
    SetFocus(list);
    // Starts at the second cell of the second row, so that up, down and left all have a neighbour.
    const int start = columns + 1;
    LVITEMA focus {};
    focus.state = LVIS_FOCUSED | LVIS_SELECTED;
    focus.stateMask = LVIS_FOCUSED | LVIS_SELECTED;
    SendMessageA(list, LVM_SETITEMSTATE, WPARAM(start), reinterpret_cast<LPARAM>(&focus));
    // Down adds columns, left subtracts one and up subtracts columns; on row 0 another up finds no
    // neighbour and the focus stays put; End goes to the last item.
    const Step steps[] = {
        { VK_DOWN, start + columns },
        { VK_LEFT, start + columns - 1 },
        { VK_UP, start - 1 },
        { VK_UP, start - 1 - columns },
        { VK_UP, start - 1 - columns }, // stays at the top edge
        { VK_END, 29 },
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.key);
        SendMessageA(list, WM_KEYDOWN, s.key, 0);
        EXPECT_EQ(SendMessageA(list, LVM_GETNEXTITEM, WPARAM(-1), LVNI_FOCUSED), s.focus);
    }
}

} // namespace

} // namespace list_view_geometry_test
} // namespace
