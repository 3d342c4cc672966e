#pragma once

// The layer's menu records behind HMENU handles: one process-wide table guarded by its own short
// lock, which is never held while a message is sent or a window procedure runs. The menu
// functions and the menu loop take copies of what they need.

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/win32/user/menus.h"

namespace platform::user {

struct MenuItem {
    UINT type = MFT_STRING; ///< MFT_* bits
    UINT state = 0;         ///< MF_GRAYED, MF_DISABLED, MF_CHECKED, MFS_HILITE, MFS_DEFAULT
    UINT id = 0;
    HMENU submenu = nullptr;
    ULONG_PTR data = 0;
    std::string text; ///< Windows-1252 bytes
    HBITMAP bitmap = nullptr;
    /// What the owner answered to WM_MEASUREITEM; asked once, again only after the item changed.
    std::optional<SIZE> measured;

    bool separator() const { return (type & MFT_SEPARATOR) != 0; }
    bool owner_drawn() const { return (type & MFT_OWNERDRAW) != 0; }
    bool grey() const { return (state & (MF_GRAYED | MF_DISABLED)) != 0; }
    bool checked() const { return (state & MF_CHECKED) != 0; }
    bool is_default() const { return (state & MFS_DEFAULT) != 0; }
};

struct MenuRecord {
    HMENU handle = nullptr;
    bool popup = false;
    std::vector<MenuItem> items;
    DWORD help_id = 0;
};

/// The lock behind every menu record.
std::unique_lock<std::mutex> lock_menus();
/// The live record of a handle, or null with ERROR_INVALID_MENU_HANDLE; the lock must be held.
MenuRecord* menu_locked(HMENU menu);
/// Makes a new empty menu and returns its handle.
HMENU new_menu(bool popup);
/// Removes a record and, recursively, the sub-menus its items open; the lock must be held.
void destroy_menu_locked(HMENU menu);

/// Where an item lives: its menu's record and its position there.
struct ItemPlace {
    MenuRecord* menu = nullptr;
    std::size_t position = 0;
    MenuItem& item() const { return menu->items[position]; }
};

/// Finds an item by position in the menu itself, or by command in the menu and (depth first)
/// its sub-menus. The lock must be held; nullopt when there is no such item.
std::optional<ItemPlace> find_item_locked(HMENU menu, UINT item, bool by_position);

/// A copy of a menu's items, or nullopt for an invalid handle. Takes the lock.
std::optional<std::vector<MenuItem>> menu_items(HMENU menu);

/// Records an owner's WM_MEASUREITEM answer for the item at a position (when the item is
/// still the one measured). Takes the lock.
void remember_measured(HMENU menu, std::size_t position, UINT id, SIZE size);

/// The item's mnemonic: the character after a single "&", folded to lower case; 0 for none.
char menu_mnemonic(const std::string& text);

} // namespace platform::user
