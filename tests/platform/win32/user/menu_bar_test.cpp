/*
 * Exercises a window's menu bar: how attaching a bar takes a row from the client area and answers
 * hit tests and painting, how mouse clicks and key sequences run the bar's menu loop and post the
 * chosen command, how owner-drawn bar items are measured and drawn, and what DestroyWindow and
 * GetSystemMenu do with the menus a window holds. Every test builds on MenuOwnerTest, which gives
 * a visible focused owner, records the messages it receives and runs queued script steps through
 * run_script. Steps are queued before run_script so they execute inside the loops they start.
 * Values seen inside a loop are stored in captured locals and asserted only after the loop has
 * ended. standard_bar fills the file and edit fields, which later tests use to find open levels
 * and to check destruction.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32/user/input.h"
#include "platform/win32/user/system_tables.h"
#include "tests/platform/win32/user/menu_owner_fixture.h"
#include "tests/support/artifact_path.h"

namespace {
namespace menu_bar_test {
namespace {

using namespace platform::user;
using window_test::Entry;

/// A key with or without Alt held.
struct Key {
    // Virtual-key code handed to script::press_key; letters are given as their upper-case
    // character, as in 'E'.
    UINT vk;
    // Copied into script::Modifiers::alt for this press only, so Alt+letter differs from a bare
    // letter typed while just the bar is active.
    bool alt = false;
};

// Adds a fixed bar layout and a way to locate bar items on top of the owner fixture; file and edit
// keep pop-up handles so tests can ask menu_level_window whether those levels are open.
class MenuBarTest : public menu_test::MenuOwnerTest {
protected:
    /// "&File" (New 101, Open 102, separator, Exit 103), "&Edit" (Undo 201 grey, Copy 202, More
    /// opening Deep 211), "&Run" (a command of the bar, 400), "&Off" (a grey pop-up), "&Help"
    /// (About 301).
    HMENU standard_bar()
    {
        // Kept in the fixture so tests can find its level window and, after DestroyWindow, check
        // that the pop-up went with the bar.
        file = CreatePopupMenu();
        AppendMenuA(file, MF_STRING, 101, "&New");
        AppendMenuA(file, MF_STRING, 102, "&Open");
        AppendMenuA(file, MF_SEPARATOR, 0, nullptr);
        AppendMenuA(file, MF_STRING, 103, "E&xit");
        // Attached to edit below as the More item, giving the keyboard cases a second level to
        // open with Right.
        HMENU deep = CreatePopupMenu();
        AppendMenuA(deep, MF_STRING, 211, "&Deep");
        edit = CreatePopupMenu();
        // Undo is grey and first, so opening Edit lands on it and the keyboard cases need one Down
        // to reach Copy 202.
        AppendMenuA(edit, MF_STRING | MF_GRAYED, 201, "&Undo");
        AppendMenuA(edit, MF_STRING, 202, "&Copy");
        AppendMenuA(edit, MF_POPUP, reinterpret_cast<UINT_PTR>(deep), "&More");
        // Reachable only through the grey Off item, so the Alt+O case expects no command at all,
        // 501 included.
        HMENU off = CreatePopupMenu();
        AppendMenuA(off, MF_STRING, 501, "X");
        HMENU help = CreatePopupMenu();
        AppendMenuA(help, MF_STRING, 301, "&About");
        // CreateMenu makes a bar rather than a pop-up; the append order fixes positions 0 File, 1
        // Edit, 2 Run, 3 Off, 4 Help, which bar_item and the keyboard cases rely on.
        HMENU bar = CreateMenu();
        AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
        AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(edit), "&Edit");
        // Run has an ID instead of a pop-up, so choosing it on the bar posts WM_COMMAND 400
        // directly.
        AppendMenuA(bar, MF_STRING, 400, "&Run");
        AppendMenuA(bar, MF_POPUP | MF_GRAYED, reinterpret_cast<UINT_PTR>(off), "&Off");
        AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(help), "&Help");
        return bar;
    }

    /// The centre of a bar item in the owner's client coordinates (above the client area).
    POINT bar_item(UINT position) const
    {
        // GetMenuItemRect gives screen coordinates; after conversion the centre lies above the
        // client origin, so its y is negative.
        RECT r {};
        // EXPECT rather than ASSERT because gtest's ASSERT macros only work in functions returning
        // void; on failure r stays all zero.
        EXPECT_TRUE(GetMenuItemRect(owner, GetMenu(owner), position, &r));
        POINT centre { (r.left + r.right) / 2, (r.top + r.bottom) / 2 };
        ScreenToClient(owner, &centre);
        return centre;
    }

    // Null until standard_bar runs; once appended to the bar, both pop-ups are destroyed together
    // with it.
    HMENU file = nullptr;
    HMENU edit = nullptr;
};

TEST_F(MenuBarTest, TheBarTakesItsRowFromTheClientAreaIsHitAsMenuAndIsPainted)
{
    // Read before any menu exists so the difference after SetMenu isolates the bar's row.
    RECT without {};
    GetClientRect(owner, &without);
    ASSERT_TRUE(SetMenu(owner, standard_bar()));
    RECT with {};
    GetClientRect(owner, &with);
    // A single-row bar must take exactly SM_CYMENU from the client height.
    EXPECT_EQ(without.bottom - with.bottom, GetSystemMetrics(SM_CYMENU));
    // AdjustWindowRect with a menu gives back the window's size.
    RECT window {};
    GetWindowRect(owner, &window);
    RECT adjusted = with;
    // The TRUE argument makes AdjustWindowRectEx include a menu row; only widths and heights are
    // compared because the client rect starts at 0,0 while the window rect is in screen
    // coordinates.
    AdjustWindowRectEx(&adjusted, static_cast<DWORD>(GetWindowLongA(owner, GWL_STYLE)), TRUE, 0);
    EXPECT_EQ(adjusted.right - adjusted.left, window.right - window.left);
    EXPECT_EQ(adjusted.bottom - adjusted.top, window.bottom - window.top);

    const POINT file_item = bar_item(0);
    POINT on_screen = file_item;
    ClientToScreen(owner, &on_screen);
    // WM_NCHITTEST takes screen coordinates; the item's centre is HTMENU, while a point 20 pixels
    // lower is already client area.
    EXPECT_EQ(SendMessageA(owner, WM_NCHITTEST, 0, MAKELPARAM(on_screen.x, on_screen.y)), HTMENU);
    EXPECT_EQ(SendMessageA(owner, WM_NCHITTEST, 0, MAKELPARAM(on_screen.x, on_screen.y + 20)), HTCLIENT);
    // The bar's items follow each other from the left; the grey one is drawn too.
    EXPECT_LT(bar_item(0).x, bar_item(1).x);
    // Positions 3 and 4 straddle the grey Off item, so a grey bar item still takes its slot and
    // pushes Help to the right.
    EXPECT_LT(bar_item(3).x, bar_item(4).x);

    // Lets the window handle its pending messages before any pixel is probed.
    window_test::pump();
    // Seven pixels above the item's centre is still the bar row, which shows the plain bar colour
    // while no item is open.
    EXPECT_EQ(ProbePixel(owner, file_item.x, file_item.y - 7), GetSysColor(COLOR_MENUBAR));
    // Nothing of the frame spills below the bar into the client area.
    EXPECT_EQ(ProbePixel(owner, 300, 0), GetSysColor(COLOR_WINDOW));
    RenderToPng(owner, test_support::artifact_path("menu_bar.png").c_str());

    EXPECT_TRUE(SetMenu(owner, nullptr));
    RECT after {};
    GetClientRect(owner, &after);
    EXPECT_EQ(after.bottom, without.bottom);
}

// Clicks File, slides the pointer to Edit, clicks Copy, then checks the level's position, the
// highlight and the order of messages.
TEST_F(MenuBarTest, AClickOpensThePopupBelowItsItemThePointerMovesAlongAndAChoiceIsPosted)
{
    HMENU bar = standard_bar();
    SetMenu(owner, bar);
    window_test::pump();
    // Drops the messages from attaching and painting the bar, so the entries lists below start
    // with this loop.
    clear();

    RECT file_rect {};
    // Taken before the loop as the reference: the File level must open left-aligned under the
    // item, its top at the item's bottom.
    GetMenuItemRect(owner, bar, 0, &file_rect);
    RECT file_level {};
    bool edit_open_alone = false;
    COLORREF highlight = CLR_INVALID;
    // Only queued here; the click that enters the menu loop runs once run_script starts.
    script::click(owner, bar_item(0));
    // Runs while File is open; a failed ASSERT inside only leaves this lambda, so results go into
    // captured locals.
    script::then([&] {
        ASSERT_NE(menu_level_window(file), nullptr);
        GetWindowRect(menu_level_window(file), &file_level);
        const POINT edit_item = bar_item(1);
        // Edit's y equals File's because both sit on the one bar row; 7 pixels above it samples
        // the highlighted File item.
        highlight = ProbePixel(owner, bar_item(0).x, edit_item.y - 7);
        RenderToPng(owner, test_support::artifact_path("menu_bar_open.png").c_str());
        RenderToPng(menu_level_window(file), test_support::artifact_path("menu_bar_popup.png").c_str());
    });
    script::move_mouse(owner, bar_item(1));
    // Edit open and File closed together show that moving replaced the level instead of stacking a
    // second one.
    script::then([&] { edit_open_alone = menu_level_window(edit) != nullptr && menu_level_window(file) == nullptr; });
    // Nested in a step so item_centre runs only once Edit's level exists; position 1 is Copy, ID
    // 202.
    script::then([&] { script::click(menu_level_window(edit), item_centre(edit, 1)); });
    run_script();

    EXPECT_EQ(file_level.left, file_rect.left);
    EXPECT_EQ(file_level.top, file_rect.bottom);
    EXPECT_TRUE(edit_open_alone);
    EXPECT_EQ(highlight, GetSysColor(COLOR_MENUHILIGHT));
    // After the loop the File item is back to the bar colour, so no highlight outlives the menu.
    EXPECT_EQ(ProbePixel(owner, bar_item(0).x, bar_item(0).y - 7), GetSysColor(COLOR_MENUBAR));

    // The command comes after the loop has ended.
    const std::vector<Entry> ending = entries({ WM_EXITMENULOOP, WM_COMMAND }, owner);
    // Filtered to these two messages, exactly one of each must remain, exit first.
    ASSERT_EQ(ending.size(), 2u);
    EXPECT_EQ(ending[0].message, UINT(WM_EXITMENULOOP));
    EXPECT_EQ(ending[1].wParam, 202u);

    // The owner hears the loop as for a bar: not a pop-up loop, the bar's menu first, then each
    // pop-up with its position, and the idle message while the loop waits.
    const std::vector<Entry> told =
        entries({ WM_ENTERMENULOOP, WM_INITMENU, WM_INITMENUPOPUP, WM_EXITMENULOOP }, owner);
    // Five entries: enter, WM_INITMENU for the bar, one WM_INITMENUPOPUP each for File and Edit,
    // exit. The lParam low word is the item's position and the high word FALSE because neither is
    // a window menu.
    ASSERT_EQ(told.size(), 5u);
    EXPECT_EQ(told[0].message, UINT(WM_ENTERMENULOOP));
    EXPECT_EQ(told[0].wParam, WPARAM(FALSE));
    EXPECT_EQ(told[1].message, UINT(WM_INITMENU));
    EXPECT_EQ(told[1].wParam, reinterpret_cast<WPARAM>(bar));
    EXPECT_EQ(told[2].wParam, reinterpret_cast<WPARAM>(file));
    EXPECT_EQ(told[2].lParam, MAKELPARAM(0, FALSE));
    EXPECT_EQ(told[3].wParam, reinterpret_cast<WPARAM>(edit));
    EXPECT_EQ(told[3].lParam, MAKELPARAM(1, FALSE));
    EXPECT_EQ(told[4].message, UINT(WM_EXITMENULOOP));
    const std::vector<Entry> selected = entries({ WM_MENUSELECT }, owner);
    ASSERT_FALSE(selected.empty());
    // The first selection names File at position 0 as a pop-up highlighted by the mouse, with the
    // bar itself in lParam.
    EXPECT_EQ(selected.front().wParam, MAKEWPARAM(0, MF_POPUP | MF_HILITE | MF_MOUSESELECT));
    EXPECT_EQ(selected.front().lParam, reinterpret_cast<LPARAM>(bar));
    // 0xFFFF in the flags word is the notice that the menu has closed.
    EXPECT_EQ(selected.back().wParam, MAKEWPARAM(0, 0xFFFF));
    const std::vector<Entry> idle = entries({ WM_ENTERIDLE }, owner);
    ASSERT_FALSE(idle.empty());
    // MSGF_MENU tells the owner that the waiting loop is a menu loop.
    EXPECT_EQ(idle.front().wParam, MSGF_MENU);
    DestroyMenu(bar);
}

TEST_F(MenuBarTest, AClickOnTheOpenItemOrOutsideClosesTheMenuWithoutACommand)
{
    HMENU bar = standard_bar();
    SetMenu(owner, bar);
    window_test::pump();
    // First click opens File, second on the same item closes it, third opens Help, and the click
    // at 300,200 in the client area closes that second loop.
    script::click(owner, bar_item(0));
    script::click(owner, bar_item(0));
    script::click(owner, bar_item(4));
    script::click(owner, POINT { 300, 200 });
    run_script();
    EXPECT_TRUE(commands().empty());
    // The press that ended the second loop reached the client area below it.
    const std::vector<Entry> presses = entries({ WM_LBUTTONDOWN }, owner);
    // Only the client click arrives as WM_LBUTTONDOWN, with its client coordinates unchanged.
    ASSERT_EQ(presses.size(), 1u);
    EXPECT_EQ(presses[0].lParam, MAKELPARAM(300, 200));
    DestroyMenu(bar);
}

TEST_F(MenuBarTest, KeyboardLoopsFromF10AltAndAltLetter)
{
    struct Case {
        const char* what;
        std::vector<Key> keys;
        UINT chosen; ///< 0: none
    };
    // Trace of the Esc case: Alt+F opens File, Esc closes the pop-up but leaves File selected on
    // the bar, Right moves to Edit without opening it, the first Down opens Edit on grey Undo, the
    // second reaches Copy, so 202 is posted.
    const Case cases[] = {
        { "F10 selects the first item, Down opens it", { { VK_F10 }, { VK_DOWN }, { VK_RETURN } }, 101 },
        { "Alt alone, Right, Enter opens on the grey first item",
            { { VK_MENU }, { VK_RIGHT }, { VK_RETURN }, { VK_DOWN }, { VK_RETURN } }, 202 },
        { "Alt with a letter opens its pop-up", { { 'E', true }, { VK_DOWN }, { VK_RETURN } }, 202 },
        { "Left from the first pop-up wraps to the last", { { 'F', true }, { VK_LEFT }, { VK_RETURN } }, 301 },
        { "Right on a plain item goes to the next pop-up", { { 'F', true }, { VK_RIGHT }, { VK_DOWN }, { VK_RETURN } },
            202 },
        { "Right on a sub-menu item opens it", { { 'E', true }, { VK_END }, { VK_RIGHT }, { VK_RETURN } }, 211 },
        { "Esc closes the pop-up and keeps the bar",
            { { 'F', true }, { VK_ESCAPE }, { VK_RIGHT }, { VK_DOWN }, { VK_DOWN }, { VK_RETURN } }, 202 },
        { "Esc twice ends the loop", { { 'F', true }, { VK_ESCAPE }, { VK_ESCAPE } }, 0 },
        { "a letter while only the bar shows", { { VK_F10 }, { 'H' }, { VK_RETURN } }, 301 },
        { "Alt with the letter of a command of the bar runs it", { { 'R', true } }, 400 },
        { "Enter on a command of the bar", { { VK_F10 }, { VK_RIGHT }, { VK_RIGHT }, { VK_RETURN } }, 400 },
        { "a grey pop-up of the bar stays closed", { { 'O', true }, { VK_DOWN }, { VK_RETURN }, { VK_ESCAPE } }, 0 },
        { "F10 again ends the loop", { { VK_F10 }, { VK_F10 } }, 0 },
        { "Alt with a letter no item has opens nothing", { { 'Z', true } }, 0 },
    };
    HMENU bar = standard_bar();
    SetMenu(owner, bar);
    window_test::pump();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts with no recorded messages, so commands() sees only its own WM_COMMAND.
        clear();
        for (const Key& key : c.keys) {
            script::Modifiers modifiers;
            modifiers.alt = key.alt;
            // Only queued; the first key starts a loop that consumes the rest once run_script
            // runs.
            script::press_key(key.vk, modifiers);
        }
        run_script();
        const std::vector<Entry> posted = commands();
        if (c.chosen == 0) {
            EXPECT_TRUE(posted.empty());
        } else {
            // A loop may post at most one command.
            ASSERT_EQ(posted.size(), 1u);
            EXPECT_EQ(posted[0].wParam, WPARAM(c.chosen));
        }
        // Every loop ended: nothing of it is left open.
        EXPECT_EQ(tracked_menu(), nullptr);
    }
    DestroyMenu(bar);
}

TEST_F(MenuBarTest, OwnerDrawnItemsOfTheBarAreMeasuredAndDrawnByTheWindow)
{
    constexpr COLORREF plain = RGB(0, 0, 200);
    constexpr COLORREF selected = RGB(200, 0, 0);
    std::vector<DRAWITEMSTRUCT> drawn;
    set_handler([&](HWND, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        if (message == WM_MEASUREITEM) {
            // Only the width is set, so the item's height comes from the bar row, checked below
            // against SM_CYMENU.
            reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemWidth = 60;
            return TRUE;
        }
        if (message == WM_DRAWITEM) {
            const auto* draw = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            // Copied because the structure lParam points to lasts only for this message.
            drawn.push_back(*draw);
            // The fill colour follows ODS_SELECTED so pixel probes can tell a selected item from a
            // plain one.
            HBRUSH brush = CreateSolidBrush((draw->itemState & ODS_SELECTED) ? selected : plain);
            FillRect(draw->hDC, &draw->rcItem, brush);
            DeleteObject(brush);
            return TRUE;
        }
        return std::nullopt;
    });
    HMENU popup = CreatePopupMenu();
    AppendMenuA(popup, MF_STRING, 701, "&Inside");
    HMENU bar = CreateMenu();
    // For an owner-drawn item the string argument is item data, expected back unchanged in
    // itemData.
    AppendMenuA(bar, MF_OWNERDRAW, 700, reinterpret_cast<LPCSTR>(static_cast<ULONG_PTR>(0xBEEF)));
    // An owner-drawn pop-up with null data; its ID slot holds the pop-up handle.
    AppendMenuA(bar, MF_OWNERDRAW | MF_POPUP, reinterpret_cast<UINT_PTR>(popup), nullptr);
    SetMenu(owner, bar);
    window_test::pump();

    // Each item measured once, by the window; drawn at the measured width across the bar.
    const std::vector<Entry> measured = entries({ WM_MEASUREITEM }, owner);
    // Two measures, one per item, brought on by attaching and painting the bar.
    EXPECT_EQ(measured.size(), 2u);
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].CtlType, UINT(ODT_MENU));
    EXPECT_EQ(drawn[0].itemID, 700u);
    EXPECT_EQ(drawn[0].itemData, 0xBEEFu);
    // For menus hwndItem holds the menu handle, here the bar, not a window.
    EXPECT_EQ(drawn[0].hwndItem, reinterpret_cast<HWND>(bar));
    EXPECT_EQ(drawn[0].rcItem.right - drawn[0].rcItem.left, 60);
    EXPECT_EQ(drawn[0].rcItem.bottom - drawn[0].rcItem.top, GetSystemMetrics(SM_CYMENU));
    // The second item starts where the first ends, so the bar lays items out at their measured
    // widths.
    EXPECT_EQ(drawn[1].rcItem.left, drawn[0].rcItem.right);
    const POINT second = bar_item(1);
    EXPECT_EQ(ProbePixel(owner, second.x, second.y), plain);

    // From here on only drawing caused by opening and closing the pop-up is kept.
    drawn.clear();
    COLORREF while_open = CLR_INVALID;
    script::click(owner, second);
    script::then([&] { while_open = ProbePixel(owner, second.x, second.y); });
    // Runs after the probe step and ends the loop without a choice, so the item is redrawn
    // unselected.
    script::dismiss_menu();
    run_script();
    EXPECT_EQ(while_open, selected);
    ASSERT_GE(drawn.size(), 2u);
    // Opening first redraws the item as a selection change only, ODA_SELECT with ODS_SELECTED; the
    // last drawing clears the state.
    EXPECT_EQ(drawn[0].itemAction, UINT(ODA_SELECT));
    EXPECT_EQ(drawn[0].itemState, UINT(ODS_SELECTED));
    EXPECT_EQ(drawn.back().itemState, 0u);
    EXPECT_EQ(ProbePixel(owner, second.x, second.y), plain);
    // Still two: opening and closing the pop-up does not measure the bar items again.
    EXPECT_EQ(entries({ WM_MEASUREITEM }, owner).size(), 2u);
}

TEST_F(MenuBarTest, DestroyWindowDestroysTheMenuItHoldsButNotOneTakenAwayFirst)
{
    HMENU held = standard_bar();
    SetMenu(owner, held);
    // A second window lets a menu be detached with SetMenu(nullptr) before its window is
    // destroyed.
    HWND second = create(WS_OVERLAPPEDWINDOW, nullptr, { 0, 0, 300, 200 });
    HMENU taken = CreateMenu();
    AppendMenuA(taken, MF_STRING, 1, "&One");
    SetMenu(second, taken);
    // Detaching leaves taken to the test, so destroying second must not free it.
    SetMenu(second, nullptr);
    // FALSE makes the window's own copy of the window menu; a second call returns that same
    // handle.
    HMENU system = GetSystemMenu(owner, FALSE);
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(GetSystemMenu(owner, FALSE), system);

    DestroyWindow(owner);
    DestroyWindow(second);
    // The held bar, its File pop-up and the window's copy of the window menu all go with owner.
    EXPECT_FALSE(IsMenu(held));
    EXPECT_FALSE(IsMenu(file)); // its pop-ups with it
    EXPECT_FALSE(IsMenu(system));
    EXPECT_TRUE(IsMenu(taken));
    // No window holds it any more, so the test frees it.
    DestroyMenu(taken);
}

TEST_F(MenuBarTest, TheWindowMenuIsACopyTheKeyboardOpensAndItsChoiceIsASystemCommand)
{
    HMENU first = GetSystemMenu(owner, FALSE);
    ASSERT_NE(first, nullptr);
    // Position 0 of the copy is SC_RESTORE, as in the standard window menu.
    EXPECT_EQ(GetMenuItemID(first, 0), UINT(SC_RESTORE));
    // TRUE discards the copy and returns null, which IsMenu confirms; the next FALSE call makes a
    // fresh copy.
    EXPECT_EQ(GetSystemMenu(owner, TRUE), nullptr);
    EXPECT_FALSE(IsMenu(first));
    HMENU fresh = GetSystemMenu(owner, FALSE);
    EXPECT_NE(fresh, nullptr);

    // Alt+Space shows it with Restore greyed (the window is not maximized); C chooses Close.
    UINT restore_state = 0;
    script::Modifiers alt;
    alt.alt = true;
    // Alt+Space opens the window menu; the next step reads Restore's state while the menu is up.
    script::press_key(VK_SPACE, alt);
    script::then([&] { restore_state = GetMenuState(fresh, SC_RESTORE, MF_BYCOMMAND); });
    // No modifier: inside the open menu, C picks Close by its mnemonic.
    script::press_key('C');
    run_script();
    EXPECT_TRUE(restore_state & MF_GRAYED);
    const std::vector<Entry> init = entries({ WM_INITMENUPOPUP }, owner);
    ASSERT_EQ(init.size(), 1u);
    // A TRUE high word in lParam marks the pop-up as the window menu.
    EXPECT_EQ(HIWORD(init[0].lParam), TRUE);
    // The choice comes after the loop has ended.
    const std::vector<Entry> ending = entries({ WM_EXITMENULOOP, WM_SYSCOMMAND }, owner);
    ASSERT_FALSE(ending.empty());
    EXPECT_EQ(ending.back().wParam, SC_CLOSE);
    // WM_EXITMENULOOP is next to last, so SC_CLOSE arrives only after the loop ended.
    EXPECT_EQ(ending[ending.size() - 2].message, UINT(WM_EXITMENULOOP));
    // The close command was carried out and destroyed owner.
    EXPECT_FALSE(IsWindow(owner));
}

} // namespace

} // namespace menu_bar_test
} // namespace
