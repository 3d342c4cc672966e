/*
 * Tests TrackPopupMenu and TrackPopupMenuEx: how levels are measured, drawn and placed, how keys,
 * mnemonics and the mouse move through them and choose, which notifications reach the owner, and
 * how the loop ends on a choice, a dismissal, a press outside, a quit message or bad arguments.
 * MenuTrackingTest installs one handler on the owner that sizes every owner-drawn item 120 x 24,
 * records each WM_DRAWITEM into drawn and fills the item in one of two colours so pixel probes can
 * see selection. Script steps are queued before the blocking tracking call and run inside its
 * loop, storing what they see in locals checked after the call returns. Menus from popup are
 * destroyed in TearDown before the base fixture drains the rest of the script.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32/base/clock.h"
#include "platform/win32/user/input.h"
#include "platform/win32/user/system_tables.h"
#include "tests/platform/win32/user/menu_owner_fixture.h"
#include "tests/support/artifact_path.h"

namespace {
namespace menu_tracking_test {
namespace {

using namespace platform::user;
using window_test::Entry;

// Owner-drawn fills: the first when the item is not selected, the second when ODS_SELECTED is set;
// probes compare against these.
constexpr COLORREF k_drawn_plain = RGB(0, 0, 200);
constexpr COLORREF k_drawn_selected = RGB(200, 0, 0);

/// What the owner was asked to draw.
struct Drawn {
    UINT id;
    UINT action;
    UINT state;
    // The hwndItem field, which for menus carries the menu handle.
    HWND menu;
    // The item data given when the item was appended.
    ULONG_PTR data;
    RECT rect;
};

class MenuTrackingTest : public menu_test::MenuOwnerTest {
protected:
    void SetUp() override
    {
        MenuOwnerTest::SetUp();
        // The owner measures owner-drawn items 120 x 24 and fills them in one of two colours.
        set_handler([this](HWND, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
            if (message == WM_MEASUREITEM) {
                auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
                measure->itemWidth = 120;
                measure->itemHeight = 24;
                // Records whether a level of the tracked menu was already showing; the first test
                // expects all false, so measuring comes before the first show.
                measured_while_open.push_back(tracked_menu() != nullptr && menu_level_window(tracked_menu()) != nullptr);
                return TRUE;
            }
            if (message == WM_DRAWITEM) {
                auto* draw = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
                // Copied field by field because the DRAWITEMSTRUCT lasts only for this message.
                drawn.push_back({ draw->itemID, draw->itemAction, draw->itemState, draw->hwndItem, draw->itemData,
                    draw->rcItem });
                HBRUSH brush = CreateSolidBrush((draw->itemState & ODS_SELECTED) ? k_drawn_selected : k_drawn_plain);
                FillRect(draw->hDC, &draw->rcItem, brush);
                DeleteObject(brush);
                return TRUE;
            }
            return std::nullopt;
        });
    }

    void TearDown() override
    {
        // Only menus from popup are listed; DestroyMenu frees their sub-menus with them.
        for (HMENU menu : menus)
            DestroyMenu(menu);
        // Menus go first, then the base TearDown drains the leftover script.
        MenuOwnerTest::TearDown();
    }

    // Every root menu comes from here so TearDown frees it.
    HMENU popup()
    {
        HMENU menu = CreatePopupMenu();
        menus.push_back(menu);
        return menu;
    }

    /// A menu of plain items: "&Open" 1, separator, "&Close" 2 (grey), "Sa&ve" 3, "&Send" 4,
    /// "&Submenu" opening "&Inner" 10 and "I&nner 2" 11, "E&xit" 5.
    HMENU plain_menu()
    {
        // Not listed in menus: it is freed with menu, to which it is attached below.
        HMENU sub = CreatePopupMenu();
        AppendMenuA(sub, MF_STRING, 10, "&Inner");
        AppendMenuA(sub, MF_STRING, 11, "I&nner 2");
        HMENU menu = popup();
        // The text after the tab is the accelerator column; the mnemonic is O.
        AppendMenuA(menu, MF_STRING, 1, "&Open\tCtrl+O");
        // Positions the cases rely on: 0 Open, 1 separator, 2 grey Close, 3 Save, 4 Send, 5
        // Submenu, 6 Exit.
        AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
        AppendMenuA(menu, MF_STRING | MF_GRAYED, 2, "&Close");
        AppendMenuA(menu, MF_STRING | MF_CHECKED, 3, "Sa&ve");
        // Send and Submenu share mnemonic S, so S only moves between them, while Save's V is
        // unique and chooses at once.
        AppendMenuA(menu, MF_STRING, 4, "&Send");
        AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "&Submenu");
        AppendMenuA(menu, MF_STRING, 5, "E&xit");
        return menu;
    }

    std::vector<HMENU> menus;
    std::vector<Drawn> drawn;
    std::vector<bool> measured_while_open;
};

TEST_F(MenuTrackingTest, OwnerDrawnItemsAreMeasuredOnceThenDrawnByTheOwnerAndTheCommandIsPostedAfterwards)
{
    HMENU menu = popup();
    // Item data is 0xD000 plus the ID, e.g. 0xD00B for ID 11, so each drawing can be matched to
    // its item.
    for (UINT id : { 10u, 11u, 12u })
        AppendMenuA(menu, MF_OWNERDRAW, id, reinterpret_cast<LPCSTR>(static_cast<ULONG_PTR>(0xD000 + id)));

    std::vector<Entry> seen_inside;
    COLORREF first = CLR_INVALID;
    COLORREF second = CLR_INVALID;
    platform::host::NativeWindow grab = 0;
    // Runs once the level is shown, before any key; grab must be non-zero while the loop runs and
    // zero after it.
    script::then([&] {
        HWND level = menu_level_window(menu);
        ASSERT_NE(level, nullptr);
        EXPECT_TRUE(IsWindowVisible(level));
        EXPECT_NE(GetActiveWindow(), level); // a menu never takes the activation
        first = ProbePixel(level, 10, 10);
        grab = headless_host().input_grab();
    });
    // The first Down selects item 10, the second moves to 11.
    script::press_key(VK_DOWN);
    script::press_key(VK_DOWN);
    script::then([&] {
        // A 3-pixel offset, one whole 24-pixel item, then half of the next: the middle of item 11.
        second = ProbePixel(menu_level_window(menu), 60, 3 + 24 + 12);
        seen_inside = commands();
    });
    script::press_key(VK_RETURN);
    // Blocks until the loop ends; without TPM_RETURNCMD it returns TRUE on a choice and leaves the
    // command to be posted.
    EXPECT_TRUE(TrackPopupMenu(menu, TPM_LEFTALIGN, 300, 200, 0, owner, nullptr));

    // Measured before the first show, each item once; every drawing went to the owner.
    EXPECT_EQ(measured_while_open, std::vector<bool>(3, false));
    const std::vector<Entry> sent = entries({ WM_MEASUREITEM, WM_DRAWITEM }, owner);
    // Three measures followed by at least three drawings; the measures come first.
    ASSERT_GE(sent.size(), 6u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(sent[i].message, UINT(WM_MEASUREITEM));
    ASSERT_GE(drawn.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(drawn[i].id, 10 + i);
        EXPECT_EQ(drawn[i].action, ODA_DRAWENTIRE);
        EXPECT_EQ(drawn[i].state, 0u);
        EXPECT_EQ(drawn[i].menu, reinterpret_cast<HWND>(menu));
        EXPECT_EQ(drawn[i].data, 0xD000 + 10 + i);
        EXPECT_EQ(drawn[i].rect.bottom - drawn[i].rect.top, 24);
        EXPECT_GE(drawn[i].rect.right - drawn[i].rect.left, 120);
    }
    // Down, Down: item 10 selected, then 10 unselected and 11 selected, each by ODA_SELECT.
    std::vector<Drawn> selections(drawn.begin() + 3, drawn.end());
    ASSERT_EQ(selections.size(), 3u);
    EXPECT_EQ(selections[0].id, 10u);
    EXPECT_EQ(selections[0].state, UINT(ODS_SELECTED));
    EXPECT_EQ(selections[1].id, 10u);
    EXPECT_EQ(selections[1].state, 0u);
    EXPECT_EQ(selections[2].id, 11u);
    EXPECT_EQ(selections[2].action, ODA_SELECT);
    EXPECT_EQ(first, k_drawn_plain);
    EXPECT_EQ(second, k_drawn_selected);
    EXPECT_NE(grab, 0u);
    EXPECT_EQ(headless_host().input_grab(), 0u);

    // The command is posted: it was not there during the loop and arrives from the queue.
    EXPECT_TRUE(seen_inside.empty());
    // Still empty right after the call: the WM_COMMAND waits in the queue until pump dispatches
    // it.
    EXPECT_TRUE(commands().empty());
    window_test::pump();
    const std::vector<Entry> posted = commands();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].wParam, 11u);
    EXPECT_EQ(posted[0].lParam, 0);
    // posted marks an entry that came through the message queue rather than a direct send.
    EXPECT_TRUE(posted[0].posted);

    // A second tracking measures nothing again.
    clear();
    script::dismiss_menu();
    // Dismissed without a choice, so TrackPopupMenu returns FALSE.
    EXPECT_FALSE(TrackPopupMenu(menu, 0, 300, 200, 0, owner, nullptr));
    EXPECT_TRUE(entries({ WM_MEASUREITEM }, owner).empty());
    EXPECT_FALSE(entries({ WM_DRAWITEM }, owner).empty());
}

TEST_F(MenuTrackingTest, ReturnCmdGivesTheFull32BitIdAndPostsNothing)
{
    HMENU menu = popup();
    AppendMenuA(menu, MF_STRING, 7, "Sieben");
    // ID 0x12345678 does not fit in 16 bits, so the return value has to carry the whole ID.
    AppendMenuA(menu, MF_STRING, 0x12345678, "Gro\xDF");
    script::choose_menu_item(0x12345678);
    EXPECT_EQ(TrackPopupMenuEx(menu, TPM_RETURNCMD, 300, 200, owner, nullptr), static_cast<BOOL>(0x12345678));
    script::choose_menu_position(0);
    // Picks by position: 0 is ID 7; TPM_RIGHTBUTTON does not change the result.
    EXPECT_EQ(TrackPopupMenuEx(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, 300, 200, owner, nullptr), 7);
    script::dismiss_menu();
    // A dismissal under TPM_RETURNCMD returns 0.
    EXPECT_EQ(TrackPopupMenuEx(menu, TPM_RETURNCMD, 300, 200, owner, nullptr), 0);
    window_test::pump();
    // TPM_RETURNCMD posted no WM_COMMAND for any of the three choices.
    EXPECT_TRUE(commands().empty());
}

TEST_F(MenuTrackingTest, KeysMoveOverSeparatorsOpenLevelsAndChooseByMnemonic)
{
    struct Case {
        const char* what;
        std::vector<UINT> keys;
        UINT chosen; ///< 0: dismissed
    };
    // Trace of 'home and end': End selects Exit, Home returns to Open, Down skips the separator to
    // grey Close, Down reaches Save, Enter gives 3. In the shared-S case S, S reaches Submenu, the
    // first Enter opens it on Inner and the second chooses 10.
    const Case cases[] = {
        { "first item", { VK_DOWN, VK_RETURN }, 1 },
        { "separator skipped, grey item selected but not run", { VK_DOWN, VK_DOWN, VK_RETURN, VK_ESCAPE }, 0 },
        { "grey item chosen by its mnemonic runs nothing", { 'C', VK_ESCAPE }, 0 },
        { "up wraps to the end", { VK_UP, VK_RETURN }, 5 },
        { "home and end", { VK_END, VK_HOME, VK_DOWN, VK_DOWN, VK_RETURN }, 3 },
        { "single mnemonic chooses", { 'V' }, 3 },
        { "shared mnemonic only moves, Enter chooses", { 'S', VK_RETURN }, 4 },
        { "shared mnemonic moves on with each press", { 'S', 'S', VK_RETURN, VK_RETURN }, 10 },
        { "right opens the sub-menu on its first item", { VK_END, VK_UP, VK_RIGHT, VK_DOWN, VK_RETURN }, 11 },
        { "enter on a sub-menu opens it", { VK_END, VK_UP, VK_RETURN, VK_RETURN }, 10 },
        { "escape closes one level", { VK_END, VK_UP, VK_RIGHT, VK_ESCAPE, VK_UP, VK_RETURN }, 4 },
        { "left closes one level", { VK_END, VK_UP, VK_RIGHT, VK_LEFT, VK_DOWN, VK_RETURN }, 5 },
        { "mnemonic inside a sub-menu", { VK_END, VK_UP, VK_RIGHT, 'N' }, 11 },
        { "escape at the root dismisses", { VK_ESCAPE }, 0 },
    };
    HMENU menu = plain_menu();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (UINT key : c.keys)
            script::press_key(key);
        // Nothing may stay open: a leftover level would wait for a step that never comes.
        EXPECT_EQ(TrackPopupMenuEx(menu, TPM_RETURNCMD, 300, 200, owner, nullptr), static_cast<BOOL>(c.chosen));
        // Drains what the case left, such as a key release, before the next case queues its keys.
        run_script();
    }
    window_test::pump();
    // Every case used TPM_RETURNCMD, so nothing may have been posted.
    EXPECT_TRUE(commands().empty());
}

TEST_F(MenuTrackingTest, OwnerDrawnItemsWithTextAnswerTheirMnemonic)
{
    HMENU menu = popup();
    AppendMenuA(menu, MF_STRING, 21, "&Rot");
    AppendMenuA(menu, MF_STRING, 22, "&Blau");
    MENUITEMINFOA info {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE;
    info.fType = MFT_OWNERDRAW;
    // Only the type changes; the item keeps its text, which is what the mnemonic B is matched
    // against.
    SetMenuItemInfoA(menu, 0, TRUE, &info);
    SetMenuItemInfoA(menu, 1, TRUE, &info);
    script::press_key('B');
    // TPM_NONOTIFY only cuts notifications; the owner still measures and draws the owner-drawn
    // items.
    EXPECT_EQ(TrackPopupMenuEx(menu, TPM_RETURNCMD | TPM_NONOTIFY, 300, 200, owner, nullptr), 22);
}

TEST_F(MenuTrackingTest, NoNotifyLeavesOutTheMenuNotificationsButNotTheOwnerDrawing)
{
    for (UINT flags : { 0u, UINT(TPM_NONOTIFY) }) {
        SCOPED_TRACE(flags);
        HMENU menu = popup();
        // No text and so no mnemonic; Z can only match Zwei.
        AppendMenuA(menu, MF_OWNERDRAW, 31, nullptr);
        AppendMenuA(menu, MF_STRING, 32, "&Zwei");
        clear();
        script::press_key(VK_DOWN);
        script::press_key('Z');
        EXPECT_EQ(TrackPopupMenuEx(menu, flags | TPM_RETURNCMD, 300, 200, owner, nullptr), 32);
        const bool notify = flags == 0;
        const std::vector<Entry> init = entries({ WM_INITMENUPOPUP }, owner);
        EXPECT_EQ(init.size(), notify ? 1u : 0u);
        if (notify) {
            EXPECT_EQ(init[0].wParam, reinterpret_cast<WPARAM>(menu));
            // Position 0 in the low word, and FALSE in the high word because this is not a window
            // menu.
            EXPECT_EQ(init[0].lParam, 0);
        }
        EXPECT_EQ(entries({ WM_MENUSELECT }, owner).empty(), !notify);
        EXPECT_EQ(entries({ WM_ENTERMENULOOP, WM_EXITMENULOOP }, owner).size(), notify ? 2u : 0u);
        // Measuring and drawing happen under either flag, since only the owner can size and paint
        // these items.
        EXPECT_EQ(entries({ WM_MEASUREITEM }, owner).size(), 1u);
        EXPECT_FALSE(entries({ WM_DRAWITEM }, owner).empty());
    }
}

TEST_F(MenuTrackingTest, APressOutsideClosesTheMenuAndReachesTheWindowBelow)
{
    // Separate window far from the menu opened at 300,200, so the press lands outside every level.
    HWND below = create(WS_POPUP | WS_VISIBLE, nullptr, { 900, 600, 1000, 700 });
    HMENU menu = plain_menu();
    script::then([&] { script::click(below, { 10, 20 }); });
    // The outside press ends the loop without a choice, hence FALSE.
    EXPECT_FALSE(TrackPopupMenu(menu, 0, 300, 200, 0, owner, nullptr));
    EXPECT_EQ(menu_level_window(menu), nullptr);
    window_test::pump();
    // Runs the rest of the queued click, such as the release, after the loop has closed.
    run_script();
    const std::vector<Entry> presses = entries({ WM_LBUTTONDOWN, WM_LBUTTONUP }, below);
    // Both down and up reach below: the press that closed the menu is passed on, not swallowed.
    ASSERT_EQ(presses.size(), 2u);
    EXPECT_EQ(presses[0].message, UINT(WM_LBUTTONDOWN));
    EXPECT_EQ(presses[0].lParam, MAKELPARAM(10, 20));
    EXPECT_EQ(presses[1].message, UINT(WM_LBUTTONUP));
    // The menu released the mouse capture when it ended.
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_TRUE(commands().empty());
}

TEST_F(MenuTrackingTest, TheMouseHighlightsOpensSubMenusAfterADelayAndChoosesOnRelease)
{
    HMENU menu = plain_menu();
    // Position 5 is the Submenu item.
    HMENU sub = GetSubMenu(menu, 5);
    bool sub_open_at_once = true;
    std::vector<Entry> selects;
    script::then([&] {
        // A click on a grey item shows it selected and keeps the menu open.
        script::click(menu_level_window(menu), item_centre(menu, 2));
        script::move_mouse(menu_level_window(menu), item_centre(menu, 5));
        script::then([&] {
            sub_open_at_once = menu_level_window(sub) != nullptr;
            // Moving the virtual clock 500 ms lets the hover delay for the sub-menu pass without
            // real waiting.
            platform::base::advance_virtual_clock(500);
        });
        script::then([&] {
            ASSERT_NE(menu_level_window(sub), nullptr);
            selects = entries({ WM_MENUSELECT }, owner);
            // Position 1 of sub is Inner 2, ID 11; releasing the click on it chooses it.
            script::move_mouse(menu_level_window(sub), item_centre(sub, 1));
            script::click(menu_level_window(sub), item_centre(sub, 1));
        });
    });
    EXPECT_TRUE(TrackPopupMenu(menu, 0, 300, 200, 0, owner, nullptr));
    // Hovering alone did not open the sub-menu before time advanced.
    EXPECT_FALSE(sub_open_at_once);
    ASSERT_GE(selects.size(), 2u);
    // The first selection reports grey Close at position 2, highlighted by the mouse.
    EXPECT_EQ(selects[0].wParam, MAKEWPARAM(2, MF_GRAYED | MF_HILITE | MF_MOUSESELECT));
    EXPECT_EQ(selects.back().wParam, MAKEWPARAM(5, MF_POPUP | MF_HILITE | MF_MOUSESELECT));
    // Selections in the root level name the root menu in lParam.
    EXPECT_EQ(selects.back().lParam, reinterpret_cast<LPARAM>(menu));
    window_test::pump();
    const std::vector<Entry> posted = commands();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].wParam, 11u);
}

TEST_F(MenuTrackingTest, LevelsAreAlignedToThePointAndFlippedToStayOnTheMonitor)
{
    struct Case {
        int x, y;
        UINT flags;
        bool right_at_x;  ///< the menu's right edge is x (else its left edge)
        bool bottom_at_y; ///< the menu's bottom edge is y (else its top edge)
    };
    // The bounds checked below are those of a 1920 x 1080 monitor. At 1915,200 there is no room
    // right of x, so the right edge is put at x; at 5,5 with right and bottom alignment there is
    // no room left or above, so left and top edges go to x and y.
    const Case cases[] = {
        { 300, 200, TPM_LEFTALIGN | TPM_TOPALIGN, false, false },
        { 300, 500, TPM_RIGHTALIGN | TPM_BOTTOMALIGN, true, true },
        { 1915, 200, TPM_LEFTALIGN, true, false },      // no room on the right: flipped left
        { 300, 1075, TPM_LEFTALIGN, false, true },      // no room below: flipped up
        { 5, 5, TPM_RIGHTALIGN | TPM_BOTTOMALIGN, false, false },
    };
    HMENU menu = plain_menu();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        RECT level {};
        script::then([&] {
            GetWindowRect(menu_level_window(menu), &level);
            // Ends the loop once the rect is read, so TrackPopupMenuEx returns 0.
            EndMenu();
        });
        EXPECT_EQ(TrackPopupMenuEx(menu, c.flags | TPM_RETURNCMD, c.x, c.y, owner, nullptr), 0);
        EXPECT_GT(level.right - level.left, 0);
        EXPECT_EQ(c.right_at_x ? level.right : level.left, c.x);
        EXPECT_EQ(c.bottom_at_y ? level.bottom : level.top, c.y);
        EXPECT_GE(level.left, 0);
        EXPECT_LE(level.right, 1920);
        EXPECT_LE(level.bottom, 1080);
    }

    // A sub-menu that has no room on the right opens on the left of its parent.
    RECT parent {};
    RECT child {};
    script::press_key(VK_END);
    script::press_key(VK_UP);
    script::press_key(VK_RIGHT);
    script::then([&] {
        GetWindowRect(menu_level_window(menu), &parent);
        GetWindowRect(menu_level_window(GetSubMenu(menu, 5)), &child);
        EndMenu();
    });
    // At x 1910 the root is already flipped left of x, so its sub-menu has no room on the right
    // either.
    TrackPopupMenuEx(menu, TPM_RETURNCMD, 1910, 300, owner, nullptr);
    EXPECT_LT(child.left, parent.left);
    EXPECT_GT(child.right, parent.left);
}

TEST_F(MenuTrackingTest, AQuitMessageEndsTheLoopAndStaysForTheOuterLoop)
{
    HMENU menu = plain_menu();
    // Posted inside the loop; the loop ends and leaves WM_QUIT with code 3 in the queue for the
    // outer loop.
    script::then([] { PostQuitMessage(3); });
    EXPECT_EQ(TrackPopupMenuEx(menu, TPM_RETURNCMD, 300, 200, owner, nullptr), 0);
    MSG msg {};
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 3u);
    EXPECT_FALSE(EndMenu()); // no loop runs any more
}

TEST_F(MenuTrackingTest, PlainItemsShowTheClassicLook)
{
    HMENU menu = plain_menu();
    SetMenuDefaultItem(menu, 4, FALSE);
    COLORREF frame = CLR_INVALID;
    COLORREF selected = CLR_INVALID;
    COLORREF unselected = CLR_INVALID;
    script::press_key(VK_DOWN);
    script::then([&] {
        HWND level = menu_level_window(menu);
        // Pixel 0,0 of the level window is its outer frame.
        frame = ProbePixel(level, 0, 0);
        RECT first {};
        GetMenuItemRect(nullptr, menu, 0, &first);
        POINT inside { first.left + 2, first.top + 2 };
        ScreenToClient(level, &inside);
        selected = ProbePixel(level, inside.x, inside.y);
        // One item height plus 9 pixels below the inset point of the selected Open item, on a row
        // that must show the plain menu colour.
        unselected = ProbePixel(level, inside.x, inside.y + (first.bottom - first.top) + 9);
        RenderToPng(level, test_support::artifact_path("popup_menu_plain.png").c_str());
        EndMenu();
    });
    TrackPopupMenuEx(menu, TPM_RETURNCMD, 300, 200, owner, nullptr);
    EXPECT_EQ(frame, GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(selected, GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(unselected, GetSysColor(COLOR_MENU));
}

TEST_F(MenuTrackingTest, RefusesBadArgumentsAndASecondLoopWithoutRecurse)
{
    HMENU menu = plain_menu();
    // Cleared so GetLastError below reflects only these calls.
    SetLastError(0);
    EXPECT_FALSE(TrackPopupMenu(nullptr, 0, 0, 0, 0, owner, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_MENU_HANDLE);
    // A null owner is refused with a window-handle error.
    EXPECT_FALSE(TrackPopupMenu(menu, 0, 0, 0, 0, nullptr, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);

    BOOL nested = TRUE;
    DWORD nested_error = 0;
    BOOL recursed = 0;
    script::then([&] {
        // A second loop without TPM_RECURSE fails while one is running, with
        // ERROR_POPUP_ALREADY_ACTIVE.
        nested = TrackPopupMenu(menu, 0, 10, 10, 0, owner, nullptr);
        nested_error = GetLastError();
        // Queued choice consumed by the TPM_RECURSE loop, which returns ID 4.
        script::choose_menu_item(4);
        recursed = TrackPopupMenuEx(menu, TPM_RECURSE | TPM_RETURNCMD, 10, 10, owner, nullptr);
        // After the inner loop returns, the outer tracking is in place again.
        EXPECT_EQ(tracked_menu(), menu);
        // The outer loop has the mouse and the grab again.
        EXPECT_EQ(GetCapture(), menu_level_window(menu));
        EXPECT_NE(headless_host().input_grab(), 0u);
        EndMenu();
    });
    // EndMenu in the step ended the outer loop without a choice.
    EXPECT_EQ(TrackPopupMenuEx(menu, TPM_RETURNCMD, 300, 200, owner, nullptr), 0);
    EXPECT_FALSE(nested);
    EXPECT_EQ(nested_error, ERROR_POPUP_ALREADY_ACTIVE);
    EXPECT_EQ(recursed, 4);
    EXPECT_EQ(tracked_menu(), nullptr);
}

} // namespace

} // namespace menu_tracking_test
} // namespace
