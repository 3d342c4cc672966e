/*
 * Checks the report view's columns through a fixture that builds three columns and two rows. It
 * verifies that the columns are the header control's items in both directions, that auto-sizing
 * fits cell text, header captions or the rest of the client, that dragging a divider notifies the
 * parent in order, and that a header click becomes LVN_COLUMNCLICK depending on LVS_NOSORTHEADER
 * as it stands at the time of the click.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32/controls/header.h"
#include "platform/win32/controls/list_view.h"
#include "tests/platform/win32/controls/control_fixture.h"

namespace {
namespace list_view_columns_test {
namespace {

using namespace control_test;

class ListViewColumnsTest : public ControlTest {
protected:
    /// A report with columns "Name" (100), "Ort" (80) and "PLZ" (60) and rows "a|b|c".
    HWND make_report(DWORD style = 0)
    {
        HWND list = create(WC_LISTVIEWA, "", LVS_REPORT | style, { 10, 10, 310, 210 }, 300);
        const char* captions[] = { "Name", "Ort", "PLZ" };
        const int widths[] = { 100, 80, 60 };
        for (int i = 0; i < 3; ++i) {
            LVCOLUMNA column {};
            column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
            column.fmt = i == 2 ? LVCFMT_RIGHT : LVCFMT_LEFT;
            column.pszText = const_cast<char*>(captions[i]);
            column.cx = widths[i];
            // Index 50 is past the end, so each column is appended and gets index i.
            EXPECT_EQ(SendMessageA(list, LVM_INSERTCOLUMNA, 50, reinterpret_cast<LPARAM>(&column)), i); // appends
        }
        add_row(list, 0, { "Meier", "Bern", "3000" });
        // The literal is split after each \xFC because the following 'd' would otherwise be read
        // as a further hex digit of the escape.
        add_row(list, 1, { "M\xFCller-L\xFC" "denscheid", "Z\xFCrich", "8000" }); // cp1252 umlauts
        return list;
    }

    static void add_row(HWND list, int index, std::vector<const char*> cells)
    {
        LVITEMA item {};
        item.mask = LVIF_TEXT;
        item.iItem = index;
        item.pszText = const_cast<char*>(cells[0]);
        SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
        for (std::size_t i = 1; i < cells.size(); ++i) {
            // LVM_SETITEMTEXTA takes the row from wParam and the column from iSubItem.
            item.iSubItem = int(i);
            item.pszText = const_cast<char*>(cells[i]);
            SendMessageA(list, LVM_SETITEMTEXTA, WPARAM(index), reinterpret_cast<LPARAM>(&item));
        }
    }

    static HWND header_of(HWND list) { return reinterpret_cast<HWND>(SendMessageA(list, LVM_GETHEADER, 0, 0)); }
    static int width(HWND list, int column) { return int(SendMessageA(list, LVM_GETCOLUMNWIDTH, WPARAM(column), 0)); }
    static int string_width(HWND list, const char* text)
    {
        return int(SendMessageA(list, LVM_GETSTRINGWIDTHA, 0, reinterpret_cast<LPARAM>(text)));
    }

    static std::string cell(HWND list, int item, int sub_item)
    {
        char buffer[64] = "";
        LVITEMA request {};
        request.iSubItem = sub_item;
        request.pszText = buffer;
        request.cchTextMax = sizeof buffer;
        SendMessageA(list, LVM_GETITEMTEXTA, WPARAM(item), reinterpret_cast<LPARAM>(&request));
        return buffer;
    }

    static int cell_left(HWND list, int item, int sub_item)
    {
        RECT r {};
        // On input, LVM_GETSUBITEMRECT reads the sub-item from top and the kind of rectangle from
        // left.
        r.top = sub_item;
        r.left = LVIR_BOUNDS;
        EXPECT_TRUE(SendMessageA(list, LVM_GETSUBITEMRECT, WPARAM(item), reinterpret_cast<LPARAM>(&r)));
        return r.left;
    }
};

TEST_F(ListViewColumnsTest, ColumnsAreTheHeadersItems)
{
    HWND list = make_report();
    HWND header = header_of(list);
    ASSERT_NE(header, nullptr);
    // The header gets control id 0.
    EXPECT_EQ(GetDlgCtrlID(header), 0);
    EXPECT_EQ(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0), 3);

    char text[4] = "";
    LVCOLUMNA column {};
    column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT | LVCF_SUBITEM;
    column.pszText = text;
    column.cchTextMax = sizeof text;
    ASSERT_TRUE(SendMessageA(list, LVM_GETCOLUMNA, 2, reinterpret_cast<LPARAM>(&column)));
    EXPECT_STREQ(text, "PLZ");
    EXPECT_EQ(column.cx, 60);
    EXPECT_EQ(column.fmt, LVCFMT_RIGHT);
    EXPECT_EQ(column.iSubItem, 2);
    ASSERT_TRUE(SendMessageA(list, LVM_GETCOLUMNA, 0, reinterpret_cast<LPARAM>(&column)));
    EXPECT_STREQ(text, "Nam"); // cut to cchTextMax - 1
    // Index 3 is past the three columns.
    EXPECT_FALSE(SendMessageA(list, LVM_GETCOLUMNA, 3, reinterpret_cast<LPARAM>(&column)));

    // A width set on the header is the column's width, and the cells follow it.
    HDITEMA item {};
    item.mask = HDI_WIDTH;
    item.cxy = 130;
    SendMessageA(header, HDM_SETITEMA, 0, reinterpret_cast<LPARAM>(&item));
    EXPECT_EQ(width(list, 0), 130);
    // The cells follow the new width: column 1 starts at 130, and column 2 at 130 + 80 = 210.
    EXPECT_EQ(cell_left(list, 1, 1), 130);
    EXPECT_EQ(cell_left(list, 1, 2), 210);

    // A text set through the list is the header's text.
    column.mask = LVCF_TEXT;
    column.pszText = const_cast<char*>("Ortschaft");
    ASSERT_TRUE(SendMessageA(list, LVM_SETCOLUMNA, 1, reinterpret_cast<LPARAM>(&column)));
    char caption[16] = "";
    item.mask = HDI_TEXT;
    item.pszText = caption;
    item.cchTextMax = sizeof caption;
    SendMessageA(header, HDM_GETITEMA, 1, reinterpret_cast<LPARAM>(&item));
    EXPECT_STREQ(caption, "Ortschaft");

    // Deleting a column takes its sub-items along; the later ones move down.
    ASSERT_TRUE(SendMessageA(list, LVM_DELETECOLUMN, 1, 0));
    EXPECT_EQ(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0), 2);
    EXPECT_EQ(cell(list, 0, 0), "Meier");
    EXPECT_EQ(cell(list, 0, 1), "3000");
    EXPECT_FALSE(SendMessageA(list, LVM_DELETECOLUMN, 5, 0));
}

TEST_F(ListViewColumnsTest, AutoSizeFitsTheWidestCellOrTheRestOfTheClient)
{
    HWND list = make_report();
    EXPECT_EQ(string_width(list, ""), 0);
    const int wide = string_width(list, "M\xFC" "ller-L\xFC" "denscheid");
    EXPECT_GT(wide, string_width(list, "Meier"));

    ASSERT_TRUE(SendMessageA(list, LVM_SETCOLUMNWIDTH, 0, LVSCW_AUTOSIZE));
    // The width covers the widest cell, "M\xFCller-L\xFCdenscheid", with less than 20 pixels to
    // spare.
    EXPECT_GE(width(list, 0), wide);
    EXPECT_LT(width(list, 0), wide + 20);

    // The header's caption counts with LVSCW_AUTOSIZE_USEHEADER.
    ASSERT_TRUE(SendMessageA(list, LVM_SETCOLUMNWIDTH, 1, LVSCW_AUTOSIZE));
    const int cells_only = width(list, 1);
    LVCOLUMNA column {};
    column.mask = LVCF_TEXT;
    column.pszText = const_cast<char*>("Ortschaft oder Gemeinde");
    SendMessageA(list, LVM_SETCOLUMNA, 1, reinterpret_cast<LPARAM>(&column));
    ASSERT_TRUE(SendMessageA(list, LVM_SETCOLUMNWIDTH, 1, LVSCW_AUTOSIZE_USEHEADER));
    EXPECT_GT(width(list, 1), cells_only);
    EXPECT_GE(width(list, 1), string_width(list, "Ortschaft oder Gemeinde"));

    // The last column reaches the client's right edge.
    ASSERT_TRUE(SendMessageA(list, LVM_SETCOLUMNWIDTH, 0, 80));
    ASSERT_TRUE(SendMessageA(list, LVM_SETCOLUMNWIDTH, 1, 80));
    ASSERT_TRUE(SendMessageA(list, LVM_SETCOLUMNWIDTH, 2, LVSCW_AUTOSIZE_USEHEADER));
    RECT client {};
    GetClientRect(list, &client);
    // Columns 0 and 1 take 160 pixels, and the last column fills the rest of the client.
    EXPECT_EQ(width(list, 2), client.right - 160);
    EXPECT_FALSE(SendMessageA(list, LVM_SETCOLUMNWIDTH, 3, 50));
}

TEST_F(ListViewColumnsTest, DividerDragReachesTheParentWithTheNewWidthInPlace)
{
    HWND list = make_report();
    HWND header = header_of(list);
    std::vector<UINT> codes;
    int width_at_end = -1;
    bool veto = false;
    // Records the header's notifications, reads the width when the drag ends, and vetoes the start
    // of a drag when veto is set.
    answer() = [&](HWND, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        if (message != WM_NOTIFY)
            return std::nullopt;
        const auto* nm = reinterpret_cast<const NMHDR*>(lParam);
        if (nm->hwndFrom != header)
            return std::nullopt;
        codes.push_back(nm->code);
        if (nm->code == HDN_ENDTRACKA)
            width_at_end = width(list, 0);
        if (nm->code == HDN_BEGINTRACKA && veto)
            return TRUE;
        return std::nullopt;
    };

    // x 100 is the divider after "Name". At HDN_ENDTRACKA the width is already 135, the drag's end
    // point.
    press(header, { 100, 5 });
    platform::user::script::move_mouse(header, { 135, 5 });
    release(header, { 135, 5 });
    run_script();
    EXPECT_EQ(codes.front(), HDN_BEGINTRACKA);
    EXPECT_EQ(codes.back(), HDN_ENDTRACKA);
    EXPECT_EQ(width_at_end, 135);
    EXPECT_EQ(cell_left(list, 0, 1), 135);

    veto = true;
    codes.clear();
    press(header, { 135, 5 });
    platform::user::script::move_mouse(header, { 60, 5 });
    release(header, { 60, 5 });
    run_script();
    // Vetoing HDN_BEGINTRACKA stops the drag, so no other notification follows and the width stays
    // the same.
    EXPECT_EQ(codes, std::vector<UINT> { HDN_BEGINTRACKA });
    EXPECT_EQ(width(list, 0), 135);

    // Esc reaches the focused list, which hands it to the dragging header.
    veto = false;
    codes.clear();
    SetFocus(list);
    press(header, { 135, 5 });
    platform::user::script::move_mouse(header, { 170, 5 });
    // Esc cancels the drag: HDN_ENDTRACKA still comes, but the width returns to 135.
    platform::user::script::press_key(VK_ESCAPE);
    release(header, { 170, 5 });
    run_script();
    EXPECT_EQ(codes.back(), HDN_ENDTRACKA);
    EXPECT_EQ(width(list, 0), 135);
}

TEST_F(ListViewColumnsTest, HeaderClickBecomesColumnClickUnlessNoSortHeader)
{
    struct Case {
        const char* name;
        DWORD created;
        DWORD set_later; ///< through SetWindowLong after creation
        bool column_click;
    };
    const Case cases[] = {
        { "sort header", 0, 0, true },
        { "no sort header", LVS_NOSORTHEADER, LVS_NOSORTHEADER, false },
        { "no sort header set later", 0, LVS_NOSORTHEADER, false },
        { "sort header set later", LVS_NOSORTHEADER, 0, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND list = make_report(c.created);
        // Clears the bit and applies set_later, so the style at the time of the click decides,
        // whatever the list was created with.
        SetWindowLongA(list, GWL_STYLE, (GetWindowLongA(list, GWL_STYLE) & ~LONG(LVS_NOSORTHEADER)) | LONG(c.set_later));
        std::vector<std::pair<UINT, int>> heard_codes; // code, iItem or iSubItem
        answer() = [&](HWND, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
            if (message != WM_NOTIFY)
                return std::nullopt;
            const auto* nm = reinterpret_cast<const NMHDR*>(lParam);
            if (nm->code == LVN_COLUMNCLICK) {
                const auto* click = reinterpret_cast<const NMLISTVIEW*>(lParam);
                EXPECT_EQ(nm->hwndFrom, list);
                EXPECT_EQ(click->iItem, -1);
                heard_codes.push_back({ nm->code, click->iSubItem });
            } else if (nm->code == HDN_ITEMCLICKA) {
                heard_codes.push_back({ nm->code, reinterpret_cast<const NMHEADERA*>(lParam)->iItem });
            }
            return std::nullopt;
        };
        // x 130 lies in column 1, which spans 100 to 180.
        platform::user::script::click(header_of(list), { 130, 5 });
        run_script();
        // LVN_COLUMNCLICK must come before HDN_ITEMCLICKA, both for column 1. With
        // LVS_NOSORTHEADER, neither notification is heard.
        const std::vector<std::pair<UINT, int>> expected = c.column_click
            ? std::vector<std::pair<UINT, int>> { { LVN_COLUMNCLICK, 1 }, { HDN_ITEMCLICKA, 1 } }
            : std::vector<std::pair<UINT, int>> {};
        EXPECT_EQ(heard_codes, expected);
        answer() = nullptr;
        DestroyWindow(list);
    }
}

} // namespace

} // namespace list_view_columns_test
} // namespace
