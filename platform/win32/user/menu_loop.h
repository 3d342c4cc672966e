#pragma once

// The menu loop of a thread: the open levels of a tracked pop-up menu, the selection in each,
// and the actions that keys, the mouse and scripts take on them. One loop per thread at a time,
// nested loops (TPM_RECURSE) stack.

#include <cstddef>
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

    bool notify() const { return (flags & TPM_NONOTIFY) == 0; }
};

/// The loop running on the calling thread, or null.
MenuLoop* current_menu_loop();

/// Opens `menu` as a new level: the root at the loop's anchor as the TPM_* alignment flags and
/// the monitor allow, a sub-menu beside the selected item of the level before. `parent_position`
/// is that item's position (0 for the root). False when the menu is empty or no window can be
/// made.
bool open_menu_level(MenuLoop& loop, HMENU menu, int parent_position);
/// Closes the levels after `level` (keeping `level` itself).
void close_levels_after(MenuLoop& loop, std::size_t level);
/// Selects an item of a level (-1: none), redrawing what changed and telling the owner.
void select_menu_item(MenuLoop& loop, std::size_t level, int index, bool by_mouse);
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

/// The level window class's share: painting a level and the hover timer.
void paint_menu_level(HWND window);
void menu_hover_timer(HWND window);

/// The class of the level windows, registered on first use.
const char* menu_window_class();

/// The system timer of a level window that opens sub-menus after the pointer rested.
inline constexpr UINT_PTR k_menu_hover_timer = 0x4D48;

} // namespace platform::user
