/*
 * Paint tests for the list view's report and icon views. ListViewPaintTest builds a report with
 * two columns, the second right-aligned, and numbered rows whose lParam is 1000 plus the row.
 * drawn() flushes pending painting and returns the WM_DRAWITEM records that reached the parent.
 * The owner-draw tests check that one record is sent per visible row, that only rows in the update
 * region are redrawn, and how item states depend on focus and LVS_SHOWSELALWAYS. The other tests
 * sample pixels through Snapshot for grid lines, the built-in painter and the icon view, and save
 * PNG renderings as artifacts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32/controls/header.h"
#include "platform/win32/controls/image_list.h"
#include "platform/win32/controls/list_view.h"
#include "platform/win32/user/scroll_bars.h"
#include "tests/platform/win32/controls/control_fixture.h"
#include "tests/support/artifact_path.h"

namespace {
namespace list_view_paint_test {
namespace {

using namespace control_test;

class ListViewPaintTest : public ControlTest {
protected:
    /// A report with columns of 120 and 100 pixels and `count` items "Zeile i" / "Wert i".
    HWND make_report(DWORD style, int count, DWORD extended = 0)
    {
        // The last argument becomes the control ID, which WM_DRAWITEM reports as CtlID 300.
        HWND list = create(WC_LISTVIEWA, "", LVS_REPORT | style, { 10, 10, 310, 210 }, 300);
        // A mask of 0 applies to every extended style, so the list ends up with exactly extended.
        SendMessageA(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, extended);
        const int widths[] = { 120, 100 };
        const char* captions[] = { "Name", "Wert" };
        for (int i = 0; i < 2; ++i) {
            LVCOLUMNA column {};
            column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
            column.fmt = i == 1 ? LVCFMT_RIGHT : LVCFMT_LEFT;
            column.pszText = const_cast<char*>(captions[i]);
            column.cx = widths[i];
            SendMessageA(list, LVM_INSERTCOLUMNA, WPARAM(i), reinterpret_cast<LPARAM>(&column));
        }
        for (int i = 0; i < count; ++i) {
            const std::string text = "Zeile " + std::to_string(i);
            const std::string value = "Wert " + std::to_string(i);
            LVITEMA item {};
            item.mask = LVIF_TEXT | LVIF_PARAM;
            item.iItem = i;
            item.pszText = const_cast<char*>(text.c_str());
            item.lParam = 1000 + i;
            // Inserts the row with its label and its lParam of 1000 + i.
            SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
            item.iSubItem = 1;
            item.mask = LVIF_TEXT;
            item.pszText = const_cast<char*>(value.c_str());
            // Reuses the same struct for sub-item 1; the mask is cut to LVIF_TEXT, so the lParam
            // is not written again.
            SendMessageA(list, LVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&item));
        }
        return list;
    }

    static RECT item_rect(HWND list, int item, int code)
    {
        RECT r {};
        // LVM_GETITEMRECT reads which part to measure (an LVIR_ code) from the rect's left field
        // on input.
        r.left = code;
        EXPECT_TRUE(SendMessageA(list, LVM_GETITEMRECT, WPARAM(item), reinterpret_cast<LPARAM>(&r)));
        return r;
    }

    static void select(HWND list, int item, UINT state)
    {
        LVITEMA change {};
        change.state = state;
        // The mask equals the state, so only these bits are set and the item's other state bits
        // are kept.
        change.stateMask = state;
        SendMessageA(list, LVM_SETITEMSTATE, WPARAM(item), reinterpret_cast<LPARAM>(&change));
    }

    /// Paints everything pending and returns the rows the parent was asked to draw.
    static std::vector<DRAWITEMSTRUCT> drawn()
    {
        // Clears the log so only messages from this paint are collected.
        heard().clear();
        platform::user::paint_and_present();
        std::vector<DRAWITEMSTRUCT> items;
        for (const Heard& h : of(WM_DRAWITEM))
            items.push_back(h.item);
        return items;
    }
};

TEST_F(ListViewPaintTest, OwnerDrawSendsOneDrawItemPerVisibleRow)
{
    HWND list = make_report(LVS_OWNERDRAWFIXED, 100);
    const RECT first = item_rect(list, 0, LVIR_BOUNDS);
    const int h = first.bottom - first.top;
    RECT client {};
    GetClientRect(list, &client);
    // Rounds up so a row cut off by the client bottom also counts. For example, bottom 200, top 20
    // and h 17 give (180 + 16) / 17 = 11 rows.
    const int visible = (client.bottom - first.top + h - 1) / h; // whole rows and the part-shown one

    InvalidateRect(list, nullptr, TRUE);
    std::vector<DRAWITEMSTRUCT> rows = drawn();
    ASSERT_EQ(int(rows.size()), visible);
    for (int i = 0; i < visible; ++i) {
        SCOPED_TRACE(i);
        const DRAWITEMSTRUCT& row = rows[std::size_t(i)];
        EXPECT_EQ(row.CtlType, ODT_LISTVIEW);
        EXPECT_EQ(row.CtlID, 300u);
        EXPECT_EQ(row.itemID, UINT(i));
        EXPECT_EQ(row.itemAction, ODA_DRAWENTIRE);
        EXPECT_EQ(row.itemData, ULONG_PTR(1000 + i));
        EXPECT_EQ(row.hwndItem, list);
        const RECT bounds = item_rect(list, i, LVIR_BOUNDS);
        EXPECT_EQ(row.rcItem.top, bounds.top);
        EXPECT_EQ(row.rcItem.left, bounds.left);
        EXPECT_EQ(row.rcItem.right, bounds.right);
        EXPECT_EQ(row.rcItem.bottom, bounds.bottom);
    }

    // Only the rows touching the update region are drawn again.
    SendMessageA(list, WM_VSCROLL, SB_LINEDOWN, 0);
    // Flushes the repaint caused by the scroll, so the next paint reflects only the row
    // invalidated below.
    drawn();
    const RECT row5 = item_rect(list, 5, LVIR_BOUNDS);
    InvalidateRect(list, &row5, TRUE);
    rows = drawn();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].itemID, 5u);
}

TEST_F(ListViewPaintTest, SelectedAndFocusedStatesDependOnFocusAndShowSelAlways)
{
    struct Case {
        const char* name;
        DWORD style;
        bool focused;
        UINT selected_row;
        UINT focused_row;
    };
    // With the focus, the selected row gets ODS_SELECTED and the focused row also gets ODS_FOCUS.
    // Without the focus, every state is dropped. LVS_SHOWSELALWAYS keeps the selection but still
    // drops ODS_FOCUS.
    const Case cases[] = {
        { "focused", 0, true, ODS_SELECTED, ODS_SELECTED | ODS_FOCUS },
        { "unfocused", 0, false, 0, 0 },
        { "unfocused, show always", LVS_SHOWSELALWAYS, false, ODS_SELECTED, ODS_SELECTED },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND list = make_report(LVS_OWNERDRAWFIXED | c.style, 4);
        select(list, 1, LVIS_SELECTED);
        select(list, 2, LVIS_SELECTED | LVIS_FOCUSED);
        // parent is the fixture's window, so focusing it takes the focus away from the list.
        SetFocus(c.focused ? list : parent);
        InvalidateRect(list, nullptr, TRUE);
        const std::vector<DRAWITEMSTRUCT> rows = drawn();
        ASSERT_EQ(rows.size(), 4u);
        EXPECT_EQ(rows[0].itemState, 0u);
        EXPECT_EQ(rows[1].itemState, c.selected_row);
        EXPECT_EQ(rows[2].itemState, c.focused_row);
        DestroyWindow(list);
    }
}

TEST_F(ListViewPaintTest, GridLinesRunUnderEveryRowAndAlongEveryColumn)
{
    HWND list = make_report(LVS_OWNERDRAWFIXED, 3, LVS_EX_GRIDLINES);
    const RECT first = item_rect(list, 0, LVIR_BOUNDS);
    const int h = first.bottom - first.top;
    const COLORREF grid = GetSysColor(COLOR_BTNFACE);
    const COLORREF background = GetSysColor(COLOR_WINDOW);
    Snapshot shot(list);
    for (int row = 0; row < 6; ++row) { // past the three items, down to the client bottom
        SCOPED_TRACE(row);
        // The last pixel row of each row band holds the grid line, including the empty bands below
        // the three items.
        const int y = first.top + (row + 1) * h - 1;
        EXPECT_EQ(shot.at(list, 60, y), grid);
        EXPECT_EQ(shot.at(list, 60, y - 1), background);
    }
    // Column 0 spans x 0 to 119, so its separator is at x 119; the second separator is at 120 +
    // 100 - 1 = 219.
    EXPECT_EQ(shot.at(list, 119, first.top + h / 2), grid);
    EXPECT_EQ(shot.at(list, 219, first.top + 5 * h + h / 2), grid);
    EXPECT_EQ(shot.at(list, 260, first.top + h / 2), background); // right of the last column
}

TEST_F(ListViewPaintTest, BuiltInPainterShowsSelectionTextAndFocus)
{
    // LVS_SHOWSELALWAYS is what keeps the selection drawn after the focus leaves, which the final
    // check relies on.
    HWND list = make_report(LVS_SHOWSELALWAYS, 5, LVS_EX_GRIDLINES);
    select(list, 1, LVIS_SELECTED | LVIS_FOCUSED);
    LVITEMA drop {};
    drop.state = LVIS_DROPHILITED;
    drop.stateMask = LVIS_DROPHILITED;
    SendMessageA(list, LVM_SETITEMSTATE, 3, reinterpret_cast<LPARAM>(&drop));
    SetFocus(list);
    EXPECT_TRUE(RenderToPng(GetAncestor(list, GA_ROOT), test_support::artifact_path("list-view-report.png").c_str()));
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const COLORREF background = GetSysColor(COLOR_WINDOW);
    const RECT label1 = item_rect(list, 1, LVIR_LABEL);
    const RECT label2 = item_rect(list, 2, LVIR_LABEL);
    const RECT label3 = item_rect(list, 3, LVIR_LABEL);
    {
        Snapshot shot(list);
        EXPECT_EQ(shot.at(list, label1.right - 10, label1.top + 3), highlight);
        EXPECT_EQ(shot.at(list, label3.right - 10, label3.top + 3), highlight); // drop highlight looks selected
        EXPECT_EQ(shot.at(list, label2.right - 10, label2.top + 3), background);
        // The left 40 pixels of row 2's label hold text pixels.
        EXPECT_GT(shot.count_other(list, { label2.left, label2.top, label2.left + 40, label2.bottom - 1 }, background), 0);
        // The second column is right-aligned: its text ends near the column's right edge.
        EXPECT_GT(shot.count_other(list, { 190, label2.top, 216, label2.bottom - 1 }, background), 0);
        EXPECT_EQ(shot.count_other(list, { 124, label2.top, 150, label2.bottom - 1 }, background), 0);
    }
    SetFocus(parent);
    {
        Snapshot shot(list);
        // With the focus gone, the selection is drawn in the button-face color instead of the
        // highlight color.
        EXPECT_EQ(shot.at(list, label1.right - 10, label1.top + 3), face);
    }
}

TEST_F(ListViewPaintTest, IconViewMarksTheSelectedImageAndLabel)
{
    constexpr COLORREF green = RGB(5, 180, 60);
    // 32-bit DIB pixels are packed as red, green and blue bytes from high to low.
    const std::vector<DWORD> bits(32 * 32, (DWORD(GetRValue(green)) << 16) | (DWORD(GetGValue(green)) << 8) | GetBValue(green));
    BITMAPINFO info {};
    // The negative height makes the DIB top-down.
    info.bmiHeader = { sizeof(BITMAPINFOHEADER), 32, -32, 1, 32, BI_RGB, 0, 0, 0, 0, 0 };
    HBITMAP bitmap = CreateBitmap(32, 32, 1, 32, nullptr);
    SetDIBits(nullptr, bitmap, 0, 32, bits.data(), &info, DIB_RGB_COLORS);
    HIMAGELIST images = ImageList_Create(32, 32, ILC_COLOR24 | ILC_MASK, 1, 1);
    // The mask color is not green, so no pixel of the icon becomes transparent.
    ImageList_AddMasked(images, bitmap, RGB(128, 0, 128));
    DeleteObject(bitmap);

    HWND list = create(WC_LISTVIEWA, "", LVS_ICON, { 10, 10, 310, 210 }, 300);
    SendMessageA(list, LVM_SETIMAGELIST, LVSIL_NORMAL, reinterpret_cast<LPARAM>(images));
    for (int i = 0; i < 6; ++i) {
        const std::string text = "Symbol " + std::to_string(i);
        LVITEMA item {};
        item.mask = LVIF_TEXT | LVIF_IMAGE;
        item.iItem = i;
        item.iImage = 0;
        item.pszText = const_cast<char*>(text.c_str());
        SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
    }
    select(list, 4, LVIS_SELECTED);
    SetFocus(list);
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    const RECT selected = item_rect(list, 4, LVIR_LABEL);
    const RECT plain = item_rect(list, 3, LVIR_LABEL);
    const RECT selected_icon = item_rect(list, 4, LVIR_ICON);
    const RECT plain_icon = item_rect(list, 3, LVIR_ICON);
    EXPECT_TRUE(RenderToPng(GetAncestor(list, GA_ROOT), test_support::artifact_path("list-view-icons.png").c_str()));
    Snapshot shot(list);
    EXPECT_GT(shot.count(list, selected, highlight), 0);
    EXPECT_EQ(shot.count(list, plain, highlight), 0);
    EXPECT_GT(shot.count_other(list, plain, GetSysColor(COLOR_WINDOW)), 0);
    // The unselected icon keeps its exact color at its center.
    EXPECT_EQ(shot.at(list, plain_icon.left + 16, plain_icon.top + 16), green);
    // The selected icon's center is mixed toward the highlight, so it matches neither pure color.
    const COLORREF blended = shot.at(list, selected_icon.left + 16, selected_icon.top + 16);
    EXPECT_NE(blended, green); // mixed toward the highlight
    EXPECT_NE(blended, highlight);
    DestroyWindow(list);
    ImageList_Destroy(images);
}

} // namespace

} // namespace list_view_paint_test
} // namespace
