/*
 * Exercises the list box through messages and through scripted mouse, keyboard and wheel input
 * that runs when run_script is called. ListBoxTest::make creates each list with control id 40 and
 * the default GUI font, fills it, then clears heard(). This way commands() returns only the LBN_
 * codes caused by the test's own actions. Advances of the virtual clock keep two clicks from
 * forming a double-click, and end a type-ahead burst.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32/controls/control_support.h"
#include "platform/win32/controls/list_box.h"
#include "platform/win32/user/control_styles.h"
#include "platform/win32/user/dialogs.h"
#include "platform/win32/user/virtual_keys.h"
#include "tests/platform/win32/controls/control_fixture.h"

namespace {
namespace list_box_test {
namespace {

using namespace control_test;
using platform::user::script::click;
using platform::user::script::double_click;
using platform::user::script::press_key;
using platform::user::script::type_text;
using platform::user::script::wheel;

class ListBoxTest : public ControlTest {
protected:
    /// A list 100 px high at (10, 10), filled with `items`.
    HWND make(DWORD style, const std::vector<const char*>& items, int height = 100)
    {
        // 40 is the control id, which the owner-draw test checks as CtlID.
        HWND list = create("ListBox", "", style, { 10, 10, 160, 10 + height }, 40);
        SendMessageA(list, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
        for (const char* item : items)
            SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
        // Clears what the parent heard while the list was being created and filled.
        heard().clear();
        return list;
    }

    static int selection(HWND list) { return int(SendMessageA(list, LB_GETCURSEL, 0, 0)); }

    static std::string text(HWND list, int index)
    {
        char buffer[64] = {};
        SendMessageA(list, LB_GETTEXT, WPARAM(index), reinterpret_cast<LPARAM>(buffer));
        return buffer;
    }

    /// The middle of an item in client coordinates.
    static POINT centre_of(HWND list, int index)
    {
        RECT r {};
        SendMessageA(list, LB_GETITEMRECT, WPARAM(index), reinterpret_cast<LPARAM>(&r));
        // Integer midpoint of LB_GETITEMRECT, used as the target for scripted clicks.
        return { (r.left + r.right) / 2, (r.top + r.bottom) / 2 };
    }
};

TEST_F(ListBoxTest, FindingIgnoresCaseStartsAfterTheStartAndWraps)
{
    // "Österreich" in cp1252: the search folds 0xD6 to 0xF6.
    HWND list = make(0, { "Schweiz", "Deutschland", "schweiz", "\xD6sterreich", "Sch" });
    struct Case {
        UINT message;
        int start;
        const char* text;
        LRESULT expected;
    };
    // The search begins after the start item and wraps around; -1 searches from the top. Examples:
    // an exact "SCHWEIZ" after 0 finds item 2, and after 2 it wraps to 0. The prefix "sch" after 2
    // finds "Sch" at 4, and after 4 it wraps to 0. A start of 99, beyond the 5 items, still finds
    // "Deutschland".
    const Case cases[] = {
        { LB_FINDSTRINGEXACT, -1, "SCHWEIZ", 0 },
        { LB_FINDSTRINGEXACT, 0, "SCHWEIZ", 2 },
        { LB_FINDSTRINGEXACT, 2, "schweiz", 0 },
        { LB_FINDSTRINGEXACT, -1, "Schwei", LB_ERR },
        { LB_FINDSTRINGEXACT, -1, "\xF6sterreich", 3 },
        { LB_FINDSTRING, -1, "sch", 0 },
        { LB_FINDSTRING, 0, "sch", 2 },
        { LB_FINDSTRING, 2, "sch", 4 },
        { LB_FINDSTRING, 4, "sch", 0 },
        { LB_FINDSTRING, 99, "d", 1 },
        { LB_FINDSTRING, -1, "x", LB_ERR },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " after " + std::to_string(c.start));
        EXPECT_EQ(SendMessageA(list, c.message, WPARAM(c.start), reinterpret_cast<LPARAM>(c.text)), c.expected);
    }
    // LB_SELECTSTRING selects the prefix match, and like every message tells the parent nothing.
    EXPECT_EQ(SendMessageA(list, LB_SELECTSTRING, WPARAM(-1), reinterpret_cast<LPARAM>("DEU")), 1);
    EXPECT_EQ(selection(list), 1);
    // A failed select keeps the earlier selection.
    EXPECT_EQ(SendMessageA(list, LB_SELECTSTRING, WPARAM(-1), reinterpret_cast<LPARAM>("x")), LB_ERR);
    EXPECT_EQ(selection(list), 1);
    EXPECT_TRUE(commands(list).empty());
}

TEST_F(ListBoxTest, ItemsKeepSelectionAndDataAcrossInsertAndDelete)
{
    HWND list = make(0, { "a", "b", "c" });
    SendMessageA(list, LB_SETITEMDATA, 2, 0xC0FFEE);
    EXPECT_EQ(SendMessageA(list, LB_SETCURSEL, 2, 0), 2);
    // Inserting at 0 moves "c" from 2 to 3, and -1 appends, returning index 4 of 5 items.
    EXPECT_EQ(SendMessageA(list, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>("first")), 0);
    EXPECT_EQ(SendMessageA(list, LB_INSERTSTRING, WPARAM(-1), reinterpret_cast<LPARAM>("last")), 4);
    // The selection and the item data move with "c" to its new index.
    EXPECT_EQ(selection(list), 3);
    EXPECT_EQ(text(list, 3), "c");
    EXPECT_EQ(SendMessageA(list, LB_GETITEMDATA, 3, 0), 0xC0FFEE);
    EXPECT_EQ(SendMessageA(list, LB_GETTEXTLEN, 0, 0), 5);

    // LB_DELETESTRING returns the remaining count. Deleting "first" moves the selected "c" back to
    // 2, and deleting "c" itself leaves no selection.
    EXPECT_EQ(SendMessageA(list, LB_DELETESTRING, 0, 0), 4);
    EXPECT_EQ(selection(list), 2);
    EXPECT_EQ(SendMessageA(list, LB_DELETESTRING, 2, 0), 3);
    EXPECT_EQ(selection(list), LB_ERR);

    // Indexes out of range are errors; -1 clears the selection and reports LB_ERR as well.
    EXPECT_EQ(SendMessageA(list, LB_GETTEXTLEN, 3, 0), LB_ERR);
    EXPECT_EQ(SendMessageA(list, LB_GETITEMDATA, 7, 0), LB_ERR);
    EXPECT_EQ(SendMessageA(list, LB_DELETESTRING, 3, 0), LB_ERR);
    EXPECT_EQ(SendMessageA(list, LB_INSERTSTRING, 9, reinterpret_cast<LPARAM>("x")), LB_ERR);
    EXPECT_EQ(SendMessageA(list, LB_SETCURSEL, 1, 0), 1);
    EXPECT_EQ(SendMessageA(list, LB_SETCURSEL, WPARAM(-1), 0), LB_ERR);
    EXPECT_EQ(selection(list), LB_ERR);
    EXPECT_EQ(SendMessageA(list, LB_RESETCONTENT, 0, 0), LB_OKAY);
    EXPECT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 0);
    EXPECT_TRUE(commands(list).empty());
}

TEST_F(ListBoxTest, GeometryFollowsTheItemHeightAndTopIndex)
{
    HWND list = make(LBS_NOINTEGRALHEIGHT, { "0", "1", "2", "3", "4", "5", "6", "7", "8", "9" });
    EXPECT_EQ(SendMessageA(list, LB_SETITEMHEIGHT, 0, 20), LB_OKAY);
    EXPECT_EQ(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0), 20);
    EXPECT_EQ(SendMessageA(list, LB_SETTOPINDEX, 2, 0), LB_OKAY);
    EXPECT_EQ(SendMessageA(list, LB_GETTOPINDEX, 0, 0), 2);
    RECT r {};
    EXPECT_NE(SendMessageA(list, LB_GETITEMRECT, 3, reinterpret_cast<LPARAM>(&r)), LB_ERR);
    // With a top index of 2 and rows of 20, item 3 is the second visible row, so its top is (3 -
    // 2) * 20 = 20.
    EXPECT_EQ(r.top, 20);
    EXPECT_EQ(r.bottom, 40);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(SendMessageA(list, LB_GETITEMRECT, 10, reinterpret_cast<LPARAM>(&r)), LB_ERR);
    // Items at and beyond the client area: the nearest item, with the high word set outside.
    EXPECT_EQ(SendMessageA(list, LB_ITEMFROMPOINT, 0, MAKELPARAM(5, 45)), MAKELONG(4, 0));
    EXPECT_EQ(HIWORD(SendMessageA(list, LB_ITEMFROMPOINT, 0, MAKELPARAM(5, 500))), 1);
    // The top index never leaves an empty page at the bottom: 5 rows show, so 5 is the largest.
    EXPECT_EQ(SendMessageA(list, LB_SETTOPINDEX, 9, 0), LB_OKAY);
    EXPECT_EQ(SendMessageA(list, LB_GETTOPINDEX, 0, 0), 5);
    // A height of 256 is rejected, and the height of 20 stays.
    EXPECT_EQ(SendMessageA(list, LB_SETITEMHEIGHT, 0, 256), LB_ERR);
}

TEST_F(ListBoxTest, WithoutNoIntegralHeightTheListShowsWholeRows)
{
    HWND list = make(WS_BORDER, { "a", "b" }, 100);
    SendMessageA(list, LB_SETITEMHEIGHT, 0, 15);
    RECT client;
    GetClientRect(list, &client);
    // The border takes one pixel on each side, leaving 98 of the 100, which is rounded down to
    // whole rows of 15: 6 * 15 = 90.
    EXPECT_EQ(client.bottom, 90);
    // A resize is rounded from the height asked for, and a new item height rounds it again.
    MoveWindow(list, 10, 10, 150, 142, TRUE);
    GetClientRect(list, &client);
    // The client of 140 asked for is rounded to 9 * 15 = 135.
    EXPECT_EQ(client.bottom, 135);
    SendMessageA(list, LB_SETITEMHEIGHT, 0, 20);
    GetClientRect(list, &client);
    // The new height rounds from the 140 asked for (7 * 20) rather than from 135, which would give
    // 120.
    EXPECT_EQ(client.bottom, 140);

    HWND free_height = make(WS_BORDER | LBS_NOINTEGRALHEIGHT, { "a" }, 100);
    SendMessageA(free_height, LB_SETITEMHEIGHT, 0, 15);
    GetClientRect(free_height, &client);
    // Without rounding, the client keeps all 98 pixels inside the border.
    EXPECT_EQ(client.bottom, 98);
}

TEST_F(ListBoxTest, UserChangesNotifyWithLbsNotifyAndMessagesNever)
{
    HWND list = make(LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL,
        { "Anna", "Bernd", "Berta", "Carl", "Dora", "Emil", "Fritz", "Gustav" });
    click(list, centre_of(list, 1));
    // Moves the clock on so the next click on the same item is not taken as a double-click.
    platform::user::script::then([] { platform::base::advance_virtual_clock(1000); });
    click(list, centre_of(list, 1)); // no change, no notification
    press_key(VK_DOWN);
    press_key(VK_END);
    // The row is found once End has scrolled.
    platform::user::script::then([list] { double_click(list, centre_of(list, 5)); });
    run_script();
    EXPECT_EQ(selection(list), 5);
    // The first click gives the focus and a change. The repeat click changes nothing. Down, End
    // and the double-click on item 5 each give a change, and the double-click adds LBN_DBLCLK.
    const std::vector<WORD> expected = { LBN_SETFOCUS, LBN_SELCHANGE, LBN_SELCHANGE, LBN_SELCHANGE, LBN_SELCHANGE,
        LBN_DBLCLK };
    EXPECT_EQ(commands(list), expected);
    EXPECT_GT(SendMessageA(list, LB_GETTOPINDEX, 0, 0), 0) << "End scrolls the last item into view";

    heard().clear();
    // A selection made by message sends no notification.
    SendMessageA(list, LB_SETCURSEL, 0, 0);
    EXPECT_TRUE(commands(list).empty());

    // Without LBS_NOTIFY only the focus changes are told.
    DestroyWindow(list);
    HWND quiet = make(LBS_NOINTEGRALHEIGHT, { "a", "b" }, 60);
    click(quiet, centre_of(quiet, 1));
    run_script();
    EXPECT_EQ(selection(quiet), 1);
    EXPECT_EQ(commands(quiet), std::vector<WORD> { LBN_SETFOCUS });
    // The list asks the dialog manager for arrow keys and characters only.
    EXPECT_EQ(SendMessageA(quiet, WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS | DLGC_WANTCHARS);
}

TEST_F(ListBoxTest, DraggingSelectsTheItemUnderThePointerAndScrollsPastTheEdge)
{
    // Press at y 10 selects item 0, moving to y 50 selects item 2, and moving to y 130, below the
    // 100-pixel client, scrolls down one row and selects the last visible item, 5. That makes
    // three changes after the focus.
    HWND list = make(LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, { "0", "1", "2", "3", "4", "5", "6", "7", "8", "9" });
    SendMessageA(list, LB_SETITEMHEIGHT, 0, 20);
    press(list, { 20, 10 });
    platform::user::script::move_mouse(list, { 20, 50 });
    platform::user::script::then([list] { EXPECT_EQ(GetCapture(), list); });
    platform::user::script::move_mouse(list, { 20, 130 }); // below the client area
    release(list, { 20, 130 });
    run_script();
    EXPECT_EQ(selection(list), 5);
    EXPECT_EQ(SendMessageA(list, LB_GETTOPINDEX, 0, 0), 1);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(commands(list), (std::vector<WORD> { LBN_SETFOCUS, LBN_SELCHANGE, LBN_SELCHANGE, LBN_SELCHANGE }));
}

TEST_F(ListBoxTest, TypeAheadExtendsThePrefixUntilAPause)
{
    HWND list = make(LBS_NOTIFY, { "Anna", "Bernd", "Berta", "Carl" });
    SetFocus(list);
    // "b" selects Bernd, and "ert" extends the prefix to "bert", which selects Berta.
    type_text("b");
    platform::user::script::then([list] { EXPECT_EQ(selection(list), 1); });
    type_text("ert");
    platform::user::script::then([list] { EXPECT_EQ(selection(list), 2); });
    platform::user::script::then([] { platform::base::advance_virtual_clock(1500); });
    // After the pause a new search starts after the selection and wraps.
    type_text("b");
    run_script();
    EXPECT_EQ(selection(list), 1);
    // A prefix with no match leaves the selection alone.
    type_text("x");
    run_script();
    EXPECT_EQ(selection(list), 1);
}

TEST_F(ListBoxTest, WheelScrollsThreeRowsPerNotch)
{
    HWND list = make(LBS_NOINTEGRALHEIGHT, { "0", "1", "2", "3", "4", "5", "6", "7", "8", "9" });
    SendMessageA(list, LB_SETITEMHEIGHT, 0, 20);
    SetFocus(list);
    // One notch down scrolls 3 rows, to top index 3. Three notches would reach 12 but stop at 5,
    // the last full page of 5 rows. One notch up then gives 2.
    wheel(list, { 20, 20 }, -1);
    run_script();
    EXPECT_EQ(SendMessageA(list, LB_GETTOPINDEX, 0, 0), 3);
    wheel(list, { 20, 20 }, -3);
    run_script();
    EXPECT_EQ(SendMessageA(list, LB_GETTOPINDEX, 0, 0), 5);
    wheel(list, { 20, 20 }, 1);
    run_script();
    EXPECT_EQ(SendMessageA(list, LB_GETTOPINDEX, 0, 0), 2);
}

TEST_F(ListBoxTest, OwnerDrawnListMeasuresOnceAtFirstUseAndDrawsVisibleItems)
{
    int measures = 0;
    UINT preset = 0;
    // Counts the WM_MEASUREITEM calls, keeps the height the list proposed, and answers 25.
    answer() = [&](HWND, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        if (message != WM_MEASUREITEM)
            return std::nullopt;
        auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        ++measures;
        preset = item->itemHeight;
        EXPECT_EQ(item->CtlType, ODT_LISTBOX);
        EXPECT_EQ(item->CtlID, 40u);
        item->itemHeight = 25;
        return TRUE;
    };
    HWND list = make(LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT,
        { "0", "1", "2", "3", "4", "5", "6" }, 110);
    EXPECT_EQ(measures, 0) << "nothing is measured inside CreateWindowEx";
    for (int i = 0; i < 7; ++i)
        SendMessageA(list, LB_SETITEMDATA, WPARAM(i), LPARAM(100 + i));
    // The first paint triggers the single measurement, proposed at the font's height.
    UpdateWindow(list);
    EXPECT_EQ(measures, 1);
    EXPECT_EQ(int(preset), platform::controls::font_height(reinterpret_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT))));
    EXPECT_EQ(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0), 25);

    // 110 px show four whole rows and part of the fifth.
    const std::vector<Heard> draws = of(WM_DRAWITEM);
    // 110 / 25 = 4.4, so rows start at 0, 25, 50, 75 and 100, and the fifth row is partly visible.
    ASSERT_EQ(draws.size(), 5u);
    for (std::size_t i = 0; i < draws.size(); ++i) {
        const DRAWITEMSTRUCT& d = draws[i].item;
        EXPECT_EQ(d.CtlType, ODT_LISTBOX);
        EXPECT_EQ(d.itemID, i);
        EXPECT_EQ(d.itemAction, ODA_DRAWENTIRE);
        EXPECT_EQ(d.itemData, 100 + i);
        EXPECT_EQ(d.hwndItem, list);
        EXPECT_EQ(d.rcItem.top, LONG(25 * i));
        EXPECT_EQ(d.rcItem.bottom - d.rcItem.top, 25);
    }

    // A click redraws the newly selected item alone, selected and with the focus.
    heard().clear();
    // y 60 lies in the row from 50 to 75, item 2.
    click(list, { 20, 60 });
    run_script();
    std::vector<Heard> changes;
    for (const Heard& h : of(WM_DRAWITEM)) {
        if (h.item.itemAction != ODA_DRAWENTIRE)
            changes.push_back(h);
    }
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(changes.back().item.itemID, 2u);
    EXPECT_EQ(changes.back().item.itemState & (ODS_SELECTED | ODS_FOCUS), ODS_SELECTED | ODS_FOCUS);
    EXPECT_EQ(measures, 1);

    // A height set before the first use replaces the measuring.
    measures = 0;
    // Created without LBS_HASSTRINGS and without items, so LB_SETITEMHEIGHT before the first paint
    // is the only height source.
    HWND preset_list = make(LBS_OWNERDRAWFIXED | LBS_NOINTEGRALHEIGHT, {});
    SendMessageA(preset_list, LB_SETITEMHEIGHT, 0, 30);
    UpdateWindow(preset_list);
    EXPECT_EQ(measures, 0);
    EXPECT_EQ(SendMessageA(preset_list, LB_GETITEMHEIGHT, 0, 0), 30);
}

TEST_F(ListBoxTest, ColoursComeFromTheParentsListBoxAnswer)
{
    const COLORREF red = RGB(220, 0, 0);
    HBRUSH brush = CreateSolidBrush(red);
    HWND asked_for = nullptr;
    // Records which control asked, and returns the red brush as the list's background.
    answer() = [&](HWND, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        if (message != WM_CTLCOLORLISTBOX)
            return std::nullopt;
        asked_for = reinterpret_cast<HWND>(lParam);
        return reinterpret_cast<LRESULT>(brush);
    };
    HWND list = make(LBS_NOINTEGRALHEIGHT, { "a", "b" });
    SendMessageA(list, LB_SETCURSEL, 0, 0);
    Snapshot shot(list);
    EXPECT_EQ(asked_for, list);
    // (100, 80) lies below the two items, so it shows only the brush.
    EXPECT_EQ(shot.at(list, 100, 80), red);
    // A strip of the first row, to the right of its one-letter text, which must show the selection
    // colour.
    const RECT first = { 60, 2, 140, 8 };
    EXPECT_GT(shot.count(list, first, GetSysColor(COLOR_HIGHLIGHT)), 0) << "the selected item is highlighted";
    // The answer is cleared before the list and the brush are freed.
    answer() = nullptr;
    DestroyWindow(list);
    DeleteObject(brush);
}

} // namespace

} // namespace list_box_test
} // namespace
