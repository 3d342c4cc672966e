#pragma once

// The menu loop of a thread: the open levels of a tracked pop-up menu, the selection in each,
// and the actions that keys, the mouse and scripts take on them. One loop per thread at a time,
// nested loops (TPM_RECURSE) stack.

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "platform/win32/user/menu_layout.h"

namespace platform::user {

struct MenuLevel {
    HMENU menu = nullptr;
    HWND window = nullptr;
    std::vector<MenuItem> items; ///< as they were when the level opened
    LevelLayout layout;
    POINT origin {}; ///< the level window's top-left corner on the screen
    int selected = -1;
};

/// The menu bar of a window while a loop runs on it: the bar is the loop's outermost level, and
/// the pop-up of its selected item (when open) is the loop's first level.
struct MenuBarTrack {
    HWND window = nullptr;
    HMENU menu = nullptr;
    std::vector<MenuItem> items; ///< as they were when the loop began
    std::vector<RECT> rects;     ///< the items on the screen
    int selected = -1;
    /// Once a pop-up of the bar was opened by the mouse, moving over another item opens its pop-up.
    bool follow_pointer = false;
};

struct MenuLoop {
    HWND owner = nullptr;
    UINT flags = 0;
    POINT anchor {}; ///< the screen point the root level opens at
    std::optional<RECT> exclude; ///< TPMPARAMS: a screen rectangle to keep clear
    std::vector<MenuLevel> levels;
    bool done = false;
    std::optional<UINT> chosen;
    /// A press outside every level: it ends the loop and then goes to the window under it.
    std::optional<MSG> outside_press;
    /// The item the pointer rests on, whose sub-menu the hover timer opens (or whose deeper
    /// levels it closes).
    std::optional<std::pair<std::size_t, int>> hover;
    POINT last_pointer { -32768, -32768 };
    MenuLoop* outer = nullptr;
    std::optional<MenuBarTrack> bar;
    /// The window menu: WM_INITMENUPOPUP says so, and WM_MENUSELECT carries MF_SYSMENU.
    bool system_menu = false;

    bool notify() const { return (flags & TPM_NONOTIFY) == 0; }
};

/// Runs a loop from start to end on the calling thread: tells the owner the loop begins
/// (WM_ENTERMENULOOP, WM_INITMENU with `menu`), lets `open` show what the loop starts with, and
/// when it did, takes the mouse for `loop.owner`'s side and reads input until the loop is done.
/// Afterwards every level is closed, the owner is told the loop ended, and a press outside goes
/// on to the window under it. What was chosen stays in `loop.chosen`. False (with the last
/// error) when another loop runs on the thread and `loop.flags` lacks TPM_RECURSE.
bool run_menu_session(MenuLoop& loop, HMENU menu, const std::function<bool()>& open);

/// The loop running on the calling thread, or null.
MenuLoop* current_menu_loop();

/// Opens `menu` as a new level: the root at the loop's anchor as the TPM_* alignment flags and
/// the monitor allow, a sub-menu beside the selected item of the level before. `parent_position`
/// is that item's position (0 for the root). False when the menu is empty or no window can be
/// made.
bool open_menu_level(MenuLoop& loop, HMENU menu, int parent_position);
/// Closes the levels after `level` (keeping `level` itself).
void close_levels_after(MenuLoop& loop, std::size_t level);
/// Closes every pop-up level, the first one too.
void close_all_levels(MenuLoop& loop);
/// Selects an item of a level (-1: none), redrawing what changed and telling the owner.
void select_menu_item(MenuLoop& loop, std::size_t level, int index, bool by_mouse);
/// Tells the owner (WM_MENUSELECT) which item of `menu` is now selected: `item` at `index`, or none.
void notify_menu_select(MenuLoop& loop, HMENU menu, const std::optional<MenuItem>& item, int index, bool by_mouse);
/// Opens the sub-menu of the selected item of `level`, closing deeper levels first; with
/// `select_first` the new level's first item is selected (keyboard).
void open_selected_submenu(MenuLoop& loop, std::size_t level, bool select_first);
/// What a click, Enter or a mnemonic does to an item: open its sub-menu or choose it; separators
/// and grey items do nothing.
void activate_menu_item(MenuLoop& loop, std::size_t level, int index, bool by_keyboard);
/// Ends the loop without a choice.
void dismiss_menu_loop(MenuLoop& loop);

/// The loop's share of keyboard and mouse messages; every input message of the thread goes here
/// while the loop runs.
void handle_menu_key(MenuLoop& loop, const MSG& msg);
void handle_menu_mouse(MenuLoop& loop, const MSG& msg);

/// True for a button press, client or non-client.
bool is_menu_press(UINT message);

/// The bar's share of the loop's input, before the pop-up levels get it; true when the message
/// was the bar's.
bool handle_menu_bar_key(MenuLoop& loop, const MSG& msg);
bool handle_menu_bar_mouse(MenuLoop& loop, const MSG& msg);

/// The level window class's share: painting a level and the hover timer.
void paint_menu_level(HWND window);
void menu_hover_timer(HWND window);

/// The class of the level windows, registered on first use.
const char* menu_window_class();

/// The system timer of a level window that opens sub-menus after the pointer rested.
inline constexpr UINT_PTR k_menu_hover_timer = 0x4D48;

} // namespace platform::user
