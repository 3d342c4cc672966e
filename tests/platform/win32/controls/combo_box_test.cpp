/*
 * Checks the combo box control from the outside: how its window and drop-down list are sized and
 * placed, which WM_COMMAND notifications the user's keys, clicks and wheel produce while messages
 * stay silent, and how owner-drawn, editable and drop-down-list combos behave and paint. Each test
 * builds combos through make, which clears the parent's log so only later traffic counts. Scripted
 * input is queued first and runs only in run_script. Assertions then read the parent's log through
 * commands and of, or read a rendered Snapshot.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/win32/controls/combo_box.h"
#include "platform/win32/controls/control_support.h"
#include "platform/win32/controls/edit.h"
#include "platform/win32/controls/list_box.h"
#include "platform/win32/user/control_styles.h"
#include "platform/win32/user/dialogs.h"
#include "platform/win32/user/virtual_keys.h"
#include "tests/platform/win32/controls/control_fixture.h"
#include "tests/support/artifact_path.h"

namespace {
namespace combo_box_test {
namespace {

using namespace control_test;
using platform::host::Modifiers;
using platform::user::script::click;
using platform::user::script::move_mouse;
using platform::user::script::press_key;
using platform::user::script::then;
using platform::user::script::type_text;
using platform::user::script::wheel;

// Indices 0 to 4; two names start with "B", so typing "b" twice steps from Bernd (1) to Berta (2).
const std::vector<const char*> k_names = { "Anna", "Bernd", "Berta", "Carl", "Dora" };

class ComboBoxTest : public ControlTest {
protected:
    /// A combo at (10, 10), 150 wide, with a creation height of 200.
    HWND make(DWORD style, const std::vector<const char*>& items = k_names, int id = 50)
    {
        // The rectangle { 10, 10, 160, 210 } gives a 150-wide window with a creation height of
        // 200; the default id 50 is what the WM_COMMAND checks expect in the low word.
        HWND combo = create("ComboBox", "", style, { 10, 10, 160, 210 }, id);
        // The stock GUI font is what the owner-draw test's expected preset height is computed
        // from, so both must use the same font.
        SendMessageA(combo, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
        for (const char* item : items)
            SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
        // Drops whatever creation and CB_ADDSTRING sent to the parent, so commands() starts empty
        // for the test.
        heard().clear();
        return combo;
    }

    // CB_GETCURSEL gives -1 when nothing is selected, which several expectations rely on.
    static int selection(HWND combo) { return int(SendMessageA(combo, CB_GETCURSEL, 0, 0)); }

    static RECT window_rect(HWND hwnd)
    {
        RECT r {};
        GetWindowRect(hwnd, &r);
        return r;
    }

    // The rectangle is in screen coordinates, so it can be compared directly with GetWindowRect of
    // the combo or of the open list.
    static RECT dropped_rect(HWND combo)
    {
        RECT r {};
        SendMessageA(combo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&r));
        return r;
    }

    static std::string text_of(HWND hwnd)
    {
        // Text longer than 63 characters would be cut off; every text read here is short.
        char buffer[64] = {};
        GetWindowTextA(hwnd, buffer, sizeof buffer);
        return buffer;
    }

    /// A point of the open list's item, in the list's client coordinates.
    static POINT item_point(HWND combo, int index)
    {
        // x = 20 lies inside the list; y is the middle of the row, e.g. height 16 and index 3 give
        // 3 * 16 + 8 = 56, assuming the list is not scrolled.
        const int height = int(SendMessageA(combo, CB_GETITEMHEIGHT, 0, 0));
        return { 20, index * height + height / 2 };
    }
};

TEST_F(ComboBoxTest, WindowIsTheFieldHeightAndExtraHeightGoesToTheDropDown)
{
    // Templates give combos WS_VSCROLL for their list; the field itself shows no bar.
    HWND combo = make(CBS_DROPDOWNLIST | WS_VSCROLL);
    // The WS_VSCROLL given at creation does not stay in the combo's own style.
    EXPECT_FALSE(GetWindowLongA(combo, GWL_STYLE) & WS_VSCROLL);
    // wParam -1 asks for the height of the selection field rather than of the list items.
    const int field = int(SendMessageA(combo, CB_GETITEMHEIGHT, WPARAM(-1), 0));
    RECT r = window_rect(combo);
    // The window is the field plus 6 pixels of frame, so setting a field of 24 below gives a
    // window of 30.
    EXPECT_EQ(r.bottom - r.top, field + 6);
    RECT client {};
    GetClientRect(combo, &client);
    EXPECT_EQ(client.right, r.right - r.left);

    EXPECT_NE(SendMessageA(combo, CB_SETITEMHEIGHT, WPARAM(-1), 24), CB_ERR);
    r = window_rect(combo);
    EXPECT_EQ(r.bottom - r.top, 30);
    EXPECT_EQ(SendMessageA(combo, CB_GETITEMHEIGHT, WPARAM(-1), 0), 24);

    // The creation height (200) limits the list: 20-px items leave room for 8 rows below the
    // combo, more than the five items need.
    EXPECT_NE(SendMessageA(combo, CB_SETITEMHEIGHT, 0, 20), CB_ERR);
    EXPECT_EQ(SendMessageA(combo, CB_GETITEMHEIGHT, 0, 0), 20);
    RECT list = dropped_rect(combo);
    EXPECT_EQ(list.top, r.bottom);
    // Five rows of 20 plus a 2-pixel border make 102, although 170 pixels below the field would
    // fit 8 rows.
    EXPECT_EQ(list.bottom - list.top, 5 * 20 + 2);
    EXPECT_EQ(list.right - list.left, 150);

    // A taller window is a taller drop-down; the window keeps its height.
    for (int i = 0; i < 10; ++i)
        SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("more"));
    // A 90-high window leaves 60 pixels below the 30-pixel field, so 3 of the 15 items fit: 3 * 20
    // + 2.
    MoveWindow(combo, 10, 10, 150, 90, TRUE);
    r = window_rect(combo);
    EXPECT_EQ(r.bottom - r.top, 30);
    list = dropped_rect(combo);
    EXPECT_EQ(list.bottom - list.top, 3 * 20 + 2);
    // 400 high leaves 370 pixels, room for 18 rows, but only 15 items exist, giving 15 * 20 + 2.
    MoveWindow(combo, 10, 10, 150, 400, TRUE);
    EXPECT_EQ(dropped_rect(combo).bottom - dropped_rect(combo).top, 15 * 20 + 2);
    // ... up to the minimum of visible items.
    EXPECT_TRUE(SendMessageA(combo, CB_SETMINVISIBLE, 4, 0));
    EXPECT_EQ(dropped_rect(combo).bottom - dropped_rect(combo).top, 4 * 20 + 2);
    // CB_SETDROPPEDWIDTH returns the width it set, and the dropped rectangle follows it.
    EXPECT_EQ(SendMessageA(combo, CB_SETDROPPEDWIDTH, 300, 0), 300);
    EXPECT_EQ(dropped_rect(combo).right - dropped_rect(combo).left, 300);
}

TEST_F(ComboBoxTest, DropDownIsAnOwnedPopupBelowOrAboveNearTheMonitorBottom)
{
    HWND combo = make(CBS_DROPDOWNLIST);
    SetFocus(combo);
    SendMessageA(combo, CB_SHOWDROPDOWN, TRUE, 0);
    // The open list holds the mouse capture, which is how this test and the script cases find the
    // popup window.
    HWND list = GetCapture();
    ASSERT_NE(list, nullptr);
    EXPECT_NE(list, combo);
    EXPECT_TRUE(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0));
    char name[32] = {};
    GetClassNameA(list, name, sizeof name);
    EXPECT_STREQ(name, "ComboLBox");
    EXPECT_EQ(GetWindow(list, GW_OWNER), parent);
    // Opening does not activate the popup: the parent stays active and the combo keeps the focus.
    EXPECT_EQ(GetActiveWindow(), parent);
    EXPECT_EQ(GetFocus(), combo);
    EXPECT_TRUE(IsWindowVisible(list));
    const RECT shown = window_rect(list);
    const RECT expected = dropped_rect(combo);
    EXPECT_EQ(shown.left, expected.left);
    EXPECT_EQ(shown.top, expected.top);
    EXPECT_EQ(shown.right, expected.right);
    EXPECT_EQ(shown.bottom, expected.bottom);
    EXPECT_EQ(shown.top, window_rect(combo).bottom);
    // Closing both hides the list and gives the capture back.
    SendMessageA(combo, CB_SHOWDROPDOWN, FALSE, 0);
    EXPECT_FALSE(IsWindowVisible(list));
    EXPECT_EQ(GetCapture(), nullptr);

    // Near the bottom of the work area the list opens above the combo.
    SetWindowPos(parent, nullptr, 100, GetSystemMetrics(SM_CYSCREEN) - 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    const RECT field = window_rect(combo);
    const RECT above = dropped_rect(combo);
    EXPECT_EQ(above.bottom, field.top);
    EXPECT_GT(above.bottom - above.top, 0);
    EXPECT_EQ(above.left, field.left);
}

// One scripted interaction: the script queues input and may store the open list in its second
// argument; expected holds the notification codes in order and selection the final index.
struct ScriptCase {
    const char* name;
    std::function<void(HWND combo, HWND& list)> script;
    std::vector<WORD> expected;
    int selection;
};

TEST_F(ComboBoxTest, UserChoicesNotifyAndMessagesStaySilent)
{
    const ScriptCase cases[] = {
        { "CB_SETCURSEL and CB_SELECTSTRING", [](HWND combo, HWND&) {
              // CB_SELECTSTRING with start -1 searches the whole list for a case-insensitive
              // prefix, so "bern" picks Bernd (1) without any notification.
              SendMessageA(combo, CB_SETCURSEL, 3, 0);
              SendMessageA(combo, CB_SELECTSTRING, WPARAM(-1), reinterpret_cast<LPARAM>("bern"));
          }, {}, 1 },
        { "Down on the closed combo", [](HWND combo, HWND&) {
              SetFocus(combo);
              // On a closed combo Down moves from 1 to 2 and reports only CBN_SELCHANGE.
              press_key(VK_DOWN);
          }, { CBN_SETFOCUS, CBN_SELCHANGE }, 2 },
        { "F4, Down, Enter", [](HWND combo, HWND&) {
              SetFocus(combo);
              press_key(VK_F4);
              press_key(VK_DOWN);
              press_key(VK_RETURN);
          }, { CBN_SETFOCUS, CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP }, 2 },
        { "Alt+Down, Down, Esc", [](HWND combo, HWND&) {
              SetFocus(combo);
              // Escape drops the highlighted item, so the selection goes back to 1 and no
              // CBN_SELCHANGE is reported.
              press_key(VK_DOWN, Modifiers { .alt = true });
              press_key(VK_DOWN);
              press_key(VK_ESCAPE);
          }, { CBN_SETFOCUS, CBN_DROPDOWN, CBN_SELENDCANCEL, CBN_CLOSEUP }, 1 },
        { "click the field, hover, click an item", [](HWND combo, HWND& list) {
              click(combo, { 20, 10 });
              // then runs after the queued click has been handled, when the list exists and holds
              // the capture; list is the loop's local, still alive because run_script finishes
              // within the same iteration.
              then([&list] { list = GetCapture(); });
              then([combo, &list] {
                  move_mouse(list, item_point(combo, 4));
                  // Hovering already moves the selection to 4, yet the expected codes contain a
                  // single CBN_SELCHANGE and the final selection is the clicked item 3.
                  then([combo, &list] { EXPECT_EQ(selection(combo), 4) << "hovering highlights"; });
                  click(list, item_point(combo, 3));
              });
          }, { CBN_SETFOCUS, CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP }, 3 },
        { "click outside closes without a change", [this](HWND combo, HWND& list) {
              click(combo, { 20, 10 });
              then([&list] { list = GetCapture(); });
              then([combo, &list] { move_mouse(list, item_point(combo, 4)); });
              // A click on the parent, outside the list, closes it and keeps selection 1 despite
              // the hover over item 4.
              click(parent, { 300, 250 });
          }, { CBN_SETFOCUS, CBN_DROPDOWN, CBN_SELENDCANCEL, CBN_CLOSEUP }, 1 },
        { "focus loss closes", [this](HWND combo, HWND&) {
              SetFocus(combo);
              press_key(VK_F4);
              press_key(VK_DOWN);
              // Moving focus to the parent cancels the open list before the combo reports
              // CBN_KILLFOCUS.
              then([this] { SetFocus(parent); });
          }, { CBN_SETFOCUS, CBN_DROPDOWN, CBN_SELENDCANCEL, CBN_CLOSEUP, CBN_KILLFOCUS }, 1 },
        { "a capture taken away closes", [this](HWND combo, HWND&) {
              SetFocus(combo);
              press_key(VK_F4);
              // Taking the capture from the list closes it with a cancel; the release afterwards
              // only leaves no capture behind.
              then([this] { SetCapture(parent); });
              then([] { ReleaseCapture(); });
          }, { CBN_SETFOCUS, CBN_DROPDOWN, CBN_SELENDCANCEL, CBN_CLOSEUP }, 1 },
    };
    for (const ScriptCase& c : cases) {
        SCOPED_TRACE(c.name);
        HWND combo = make(CBS_DROPDOWNLIST);
        // The start selection is set before the log is cleared, so each case begins at Bernd
        // without a recorded notification.
        SendMessageA(combo, CB_SETCURSEL, 1, 0);
        heard().clear();
        HWND list = nullptr;
        c.script(combo, list);
        run_script();
        EXPECT_EQ(commands(combo), c.expected);
        EXPECT_EQ(selection(combo), c.selection);
        // Every case must end with the list closed, whichever way it was closed.
        EXPECT_FALSE(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0));
        for (const Heard& h : of(WM_COMMAND))
            EXPECT_EQ(LOWORD(h.wParam), 50);
        DestroyWindow(combo);
        // Moves the virtual clock on by 1000 so the first click of the next case is not paired
        // with the last click of this one.
        platform::base::advance_virtual_clock(1000); // no double clicks across cases
    }
}

TEST_F(ComboBoxTest, TypedLettersSelectOnlyInCombosThatDrawThemselves)
{
    HWND plain = make(CBS_DROPDOWNLIST, k_names, 51);
    SetFocus(plain);
    type_text("b");
    run_script();
    // The first "b" selects Bernd and the second moves on to Berta, each with its own
    // CBN_SELCHANGE.
    EXPECT_EQ(selection(plain), 1);
    type_text("b");
    run_script();
    EXPECT_EQ(selection(plain), 2);
    EXPECT_EQ(commands(plain), (std::vector<WORD> { CBN_SETFOCUS, CBN_SELCHANGE, CBN_SELCHANGE }));
    DestroyWindow(plain);

    HWND owner_drawn = make(CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS, k_names, 52);
    SetFocus(owner_drawn);
    type_text("b");
    run_script();
    // With CBS_OWNERDRAWFIXED the typed letter changes nothing: the selection stays -1 and only
    // CBN_SETFOCUS is reported.
    EXPECT_EQ(selection(owner_drawn), -1);
    EXPECT_EQ(commands(owner_drawn), std::vector<WORD> { CBN_SETFOCUS });
}

TEST_F(ComboBoxTest, WheelStepsAFocusedClosedCombo)
{
    HWND combo = make(CBS_DROPDOWNLIST);
    SendMessageA(combo, CB_SETCURSEL, 1, 0);
    SetFocus(combo);
    // A delta of -2 steps forward two items, 1 to 3; +1 then steps back to 2.
    wheel(combo, { 20, 10 }, -2);
    run_script();
    EXPECT_EQ(selection(combo), 3);
    wheel(combo, { 20, 10 }, 1);
    run_script();
    EXPECT_EQ(selection(combo), 2);
    // Each notch is a step of its own.
    EXPECT_EQ(commands(combo), (std::vector<WORD> { CBN_SETFOCUS, CBN_SELCHANGE, CBN_SELCHANGE, CBN_SELCHANGE }));
}

TEST_F(ComboBoxTest, OwnerDrawnComboMeasuresLazilyAndDrawsItsField)
{
    std::vector<MEASUREITEMSTRUCT> measures;
    const COLORREF field_colour = RGB(0, 160, 0);
    HBRUSH brush = CreateSolidBrush(field_colour);
    answer() = [&](HWND, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        if (message == WM_MEASUREITEM) {
            auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
            // The copy is pushed before itemHeight is overwritten, so the log keeps the height the
            // combo preset.
            measures.push_back(*item);
            // itemID -1 is the selection field (22); items get 18, so the window becomes 22 + 6 =
            // 28.
            item->itemHeight = item->itemID == UINT(-1) ? 22 : 18;
            return TRUE;
        }
        if (message == WM_CTLCOLORLISTBOX)
            return reinterpret_cast<LRESULT>(brush);
        return std::nullopt;
    };
    HWND combo = make(CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS);
    // Measuring happens only when the combo is first painted, not while it is being created.
    EXPECT_TRUE(measures.empty()) << "nothing is measured inside CreateWindowEx";
    UpdateWindow(combo);
    // A fixed-height combo asks twice: once for the field (-1) and once for item 0, which stands
    // for all items.
    ASSERT_EQ(measures.size(), 2u);
    const int preset = platform::controls::font_height(reinterpret_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT))) + 2;
    EXPECT_EQ(measures[0].itemID, UINT(-1));
    EXPECT_EQ(measures[1].itemID, 0u);
    for (const MEASUREITEMSTRUCT& m : measures) {
        EXPECT_EQ(m.CtlType, ODT_COMBOBOX);
        EXPECT_EQ(int(m.itemHeight), preset);
    }
    EXPECT_EQ(window_rect(combo).bottom - window_rect(combo).top, 28);
    EXPECT_EQ(SendMessageA(combo, CB_GETITEMHEIGHT, 0, 0), 18);

    // The field with no selection: item -1, filled with the colour brush first.
    Snapshot empty(combo);
    const std::vector<Heard> draws = of(WM_DRAWITEM);
    ASSERT_FALSE(draws.empty());
    const DRAWITEMSTRUCT& field = draws.back().item;
    EXPECT_EQ(field.CtlType, ODT_COMBOBOX);
    EXPECT_EQ(field.itemID, UINT(-1));
    EXPECT_EQ(field.hwndItem, combo);
    // ODS_FOCUS must be clear here because the combo has not been given focus yet.
    EXPECT_EQ(field.itemState & (ODS_COMBOBOXEDIT | ODS_FOCUS), ODS_COMBOBOXEDIT);
    EXPECT_EQ(field.rcItem.bottom - field.rcItem.top, 22);
    // The handler draws nothing, so the field's middle shows the brush returned for
    // WM_CTLCOLORLISTBOX.
    EXPECT_EQ(empty.at(combo, (field.rcItem.left + field.rcItem.right) / 2, field.rcItem.top + 5), field_colour);

    // Focused and closed: selected and focused, with the item's data.
    SendMessageA(combo, CB_SETITEMDATA, 2, 0x105);
    SendMessageA(combo, CB_SETCURSEL, 2, 0);
    SetFocus(combo);
    heard().clear();
    UpdateWindow(combo);
    ASSERT_FALSE(of(WM_DRAWITEM).empty());
    const DRAWITEMSTRUCT focused = of(WM_DRAWITEM).back().item;
    EXPECT_EQ(focused.itemID, 2u);
    EXPECT_EQ(focused.itemData, 0x105u);
    EXPECT_EQ(focused.itemState & (ODS_COMBOBOXEDIT | ODS_SELECTED | ODS_FOCUS),
        ODS_COMBOBOXEDIT | ODS_SELECTED | ODS_FOCUS);

    // The open list draws its items for the combo, the highlighted one selected.
    heard().clear();
    SendMessageA(combo, CB_SHOWDROPDOWN, TRUE, 0);
    UpdateWindow(GetCapture());
    bool saw_selected_item = false;
    for (const Heard& h : of(WM_DRAWITEM)) {
        if (h.item.itemState & ODS_COMBOBOXEDIT)
            continue;
        // Items in the open list are reported with the combo, not the list window, as hwndItem.
        EXPECT_EQ(h.item.hwndItem, combo);
        EXPECT_EQ(h.item.rcItem.bottom - h.item.rcItem.top, 18);
        saw_selected_item |= h.item.itemID == 2 && (h.item.itemState & ODS_SELECTED);
    }
    EXPECT_TRUE(saw_selected_item);
    SendMessageA(combo, CB_SHOWDROPDOWN, FALSE, 0);
    // The handler is removed before the brush is deleted, so the deleted brush can no longer be
    // handed out.
    answer() = nullptr;
    DestroyWindow(combo);
    DeleteObject(brush);
}

TEST_F(ComboBoxTest, EditableComboHasAnEditChildAndOpensOnlyFromTheArrow)
{
    HWND combo = make(CBS_DROPDOWN | CBS_AUTOHSCROLL);
    // The edit child is found by id 1001.
    HWND edit = GetDlgItem(combo, 1001);
    ASSERT_NE(edit, nullptr);
    char name[16] = {};
    GetClassNameA(edit, name, sizeof name);
    EXPECT_STREQ(name, "Edit");

    click(combo, { 5, 10 }); // on the edit field
    type_text("Zo");
    run_script();
    EXPECT_FALSE(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(GetFocus(), edit);
    EXPECT_EQ(text_of(combo), "Zo");
    // Each typed character gives a CBN_EDITUPDATE followed by a CBN_EDITCHANGE, and typing never
    // opens the list.
    EXPECT_EQ(commands(combo), (std::vector<WORD> { CBN_SETFOCUS, CBN_EDITUPDATE, CBN_EDITCHANGE, CBN_EDITUPDATE,
                                   CBN_EDITCHANGE }));

    // Choosing an item shows it in the edit field without edit notifications.
    heard().clear();
    // From no selection, Down selects Anna (0) and writes it into the edit with only
    // CBN_SELCHANGE.
    press_key(VK_DOWN);
    run_script();
    EXPECT_EQ(text_of(combo), "Anna");
    EXPECT_EQ(commands(combo), std::vector<WORD> { CBN_SELCHANGE });
    // Unlike the drop-down list, an editable combo accepts WM_SETTEXT, returns TRUE and passes the
    // text to the edit.
    EXPECT_EQ(SendMessageA(combo, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("free")), TRUE);
    EXPECT_EQ(text_of(edit), "free");

    RECT client;
    GetClientRect(combo, &client);
    // Only a click near the right edge, on the arrow, opens the list; the click at x 5 above did
    // not.
    click(combo, { client.right - 5, 10 });
    run_script();
    EXPECT_TRUE(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0));
    press_key(VK_ESCAPE);
    run_script();
    EXPECT_FALSE(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0));

    // The edit's colour request reaches the combo's parent with the edit as lParam.
    heard().clear();
    RedrawWindow(edit, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    bool asked = false;
    for (const Heard& h : of(WM_CTLCOLOREDIT))
        asked |= reinterpret_cast<HWND>(h.lParam) == edit;
    EXPECT_TRUE(asked);
}

TEST_F(ComboBoxTest, TextOfADropDownListIsTheSelectedItem)
{
    HWND combo = make(CBS_DROPDOWNLIST);
    EXPECT_EQ(text_of(combo), "");
    SendMessageA(combo, CB_SETCURSEL, 3, 0);
    EXPECT_EQ(text_of(combo), "Carl");
    EXPECT_EQ(SendMessageA(combo, WM_GETTEXTLENGTH, 0, 0), 4);
    // A drop-down list refuses WM_SETTEXT with CB_ERR; its text can only come from the selection.
    EXPECT_EQ(SendMessageA(combo, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("x")), CB_ERR);
    // Clearing the selection with -1 returns CB_ERR but still empties the text.
    EXPECT_EQ(SendMessageA(combo, CB_SETCURSEL, WPARAM(-1), 0), CB_ERR);
    EXPECT_EQ(text_of(combo), "");
    // The exact match ignores case, so "carl" finds Carl at 3.
    EXPECT_EQ(SendMessageA(combo, CB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>("carl")), 3);
    // Without an edit child there is no edit selection to report.
    EXPECT_EQ(SendMessageA(combo, CB_GETEDITSEL, 0, 0), CB_ERR);

    // The field asks its parent for WM_CTLCOLORLISTBOX with the combo as lParam.
    heard().clear();
    // Pending paints are flushed first, so the forced redraw after the clear is what the log
    // records.
    UpdateWindow(combo);
    RedrawWindow(combo, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    const std::vector<Heard> asked = of(WM_CTLCOLORLISTBOX);
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(reinterpret_cast<HWND>(asked.back().lParam), combo);
}

TEST_F(ComboBoxTest, OpenListShowsItsItemsWithTheHighlight)
{
    HWND combo = make(CBS_DROPDOWNLIST);
    // A plain list box with a selection, placed next to the combo, so the saved image shows both
    // kinds of list.
    HWND list_box = create("ListBox", "", WS_BORDER | LBS_NOINTEGRALHEIGHT, { 200, 10, 360, 120 }, 60);
    SendMessageA(list_box, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    for (const char* name : k_names)
        SendMessageA(list_box, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    SendMessageA(list_box, LB_SETCURSEL, 1, 0);
    HWND editable = make(CBS_DROPDOWN, k_names, 61);
    MoveWindow(editable, 10, 150, 150, 200, TRUE);
    SetWindowTextA(editable, "Gr\xFC\xDF" "e"); // "Grüße" in cp1252
    SendMessageA(combo, CB_SETCURSEL, 2, 0);
    SetFocus(combo);
    SendMessageA(combo, CB_SHOWDROPDOWN, TRUE, 0);
    HWND list = GetCapture();
    ASSERT_NE(list, nullptr);
    const int height = int(SendMessageA(combo, CB_GETITEMHEIGHT, 0, 0));
    Snapshot shot(list);
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    RECT client;
    GetClientRect(list, &client);
    // Row 2 (Berta) is the selected one; row 0 covers the first item.
    const RECT chosen { 0, 2 * height, client.right, 3 * height };
    const RECT other { 0, 0, client.right, height };
    EXPECT_GT(shot.count(list, chosen, highlight), 0);
    EXPECT_EQ(shot.count(list, other, highlight), 0);
    // Pixels other than the window colour in row 0 show that its text was drawn without the
    // highlight.
    EXPECT_GT(shot.count_other(list, other, GetSysColor(COLOR_WINDOW)), 0) << "the first item's text shows";
    // Both the parent with its fields and the popup list are saved as images for inspection.
    EXPECT_TRUE(RenderToPng(parent, test_support::artifact_path("combo_box_field.png").c_str()));
    EXPECT_TRUE(RenderToPng(list, test_support::artifact_path("combo_box_list.png").c_str()));
    SendMessageA(combo, CB_SHOWDROPDOWN, FALSE, 0);
}

} // namespace

} // namespace combo_box_test
} // namespace
