// Creating, destroying and editing menus: the item list functions of the surface.

#include <algorithm>
#include <cstring>

#include "platform/win32/user/menu_store.h"

using namespace platform::user;

namespace {

// The MF_* bits of the classic flags that the item keeps as its type; MF_POPUP is not among them
// because it only tells how to read `id_or_menu`, and MF_BYPOSITION only steers the lookup.
constexpr UINT k_type_flags = MF_BITMAP | MF_OWNERDRAW | MF_SEPARATOR | MF_MENUBARBREAK | MF_MENUBREAK | MF_RIGHTJUSTIFY;
// The only state bits the classic functions take from their flags, so an item made by AppendMenu
// or ModifyMenu never starts highlighted or as the default.
constexpr UINT k_state_flags = MF_GRAYED | MF_DISABLED | MF_CHECKED;
// The fState bits InsertMenuItem and SetMenuItemInfo keep; MFS_GRAYED covers both grey bits, so
// MF_DISABLED survives the mask too.
constexpr UINT k_info_state = MFS_GRAYED | MFS_CHECKED | MFS_HILITE | MFS_DEFAULT;

/// The item the classic functions (AppendMenu, InsertMenu, ModifyMenu) describe.
MenuItem item_from_flags(UINT flags, UINT_PTR id_or_menu, LPCSTR content)
{
    MenuItem item;
    item.type = flags & k_type_flags;
    item.state = flags & k_state_flags;
    // With MF_POPUP the value is the sub-menu's handle, and the item's id becomes that handle's
    // low 32 bits.
    if (flags & MF_POPUP) {
        item.submenu = reinterpret_cast<HMENU>(id_or_menu);
        item.id = static_cast<UINT>(id_or_menu);
    } else {
        item.id = static_cast<UINT>(id_or_menu);
    }
    // A separator drops any id and sub-menu, MF_POPUP included, and ignores `content`.
    if (item.type & MF_SEPARATOR) {
        item.id = 0;
        item.submenu = nullptr;
    } else if (item.type & MF_OWNERDRAW) {
        // The "text" of an owner-drawn item is its item data.
        item.data = reinterpret_cast<ULONG_PTR>(content);
    } else if (item.type & MF_BITMAP) {
        // For a bitmap item the content pointer carries the bitmap handle itself; the cast only
        // reinterprets it.
        item.bitmap = reinterpret_cast<HBITMAP>(const_cast<char*>(content));
    } else if (content) {
        item.text = content;
    }
    return item;
}

/// The sub-menu an item would open must be a menu, and not the menu that holds it.
bool valid_submenu_locked(HMENU owner, HMENU submenu)
{
    if (submenu == nullptr)
        return true;
    // Only an item opening its own menu is refused here; longer chains are left to the depth limit
    // of the command search in the store.
    if (submenu == owner || menu_locked(submenu) == nullptr) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return false;
    }
    return true;
}

// The whole insertion runs under one hold of the store lock, so the lookup and the insert cannot
// be split by another thread.
BOOL insert_item(HMENU menu, UINT where, bool by_position, MenuItem item)
{
    auto lock = lock_menus();
    MenuRecord* record = menu_locked(menu);
    if (record == nullptr || !valid_submenu_locked(menu, item.submenu))
        return FALSE;
    // A menu made by CreateMenu becomes a pop-up record once an item opens it.
    if (item.submenu) {
        if (MenuRecord* sub = menu_locked(item.submenu))
            sub->popup = true;
    }
    MenuRecord* target = record;
    // Appending is the fallback for both lookup modes.
    std::size_t position = record->items.size();
    if (by_position) {
        // A position past the end appends, so AppendMenu's -1 by position lands at the end.
        if (where < record->items.size())
            position = where;
    } else if (auto place = find_item_locked(menu, where, false)) {
        target = place->menu;
        position = place->position;
    } else if (where != static_cast<UINT>(-1)) {
        SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
        return FALSE;
    }
    target->items.insert(target->items.begin() + static_cast<std::ptrdiff_t>(position), std::move(item));
    return TRUE;
}

BOOL take_item_out(HMENU menu, UINT where, UINT flags, bool destroy_submenu)
{
    auto lock = lock_menus();
    auto place = find_item_locked(menu, where, (flags & MF_BYPOSITION) != 0);
    // ERROR_MENU_ITEM_NOT_FOUND is set only for a live menu; for a bad handle menu_locked has
    // already left ERROR_INVALID_MENU_HANDLE.
    if (!place) {
        if (menu_locked(menu))
            SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
        return FALSE;
    }
    // Read before the erase, which invalidates the reference to the item.
    HMENU submenu = place->item().submenu;
    place->menu->items.erase(place->menu->items.begin() + static_cast<std::ptrdiff_t>(place->position));
    // DeleteMenu destroys the sub-menu tree with the item; RemoveMenu leaves the sub-menu alive
    // for the caller to reuse or destroy.
    if (destroy_submenu && submenu)
        destroy_menu_locked(submenu);
    return TRUE;
}

/// Copies a text into a caller's buffer of `capacity` bytes; returns the bytes copied.
UINT copy_text(const std::string& text, LPSTR buffer, UINT capacity)
{
    // A zero-sized buffer gets no terminator either.
    if (capacity == 0)
        return 0;
    // One byte is kept for the terminator: "Open" into 3 bytes copies "Op" plus '\0' and returns
    // 2.
    const UINT count = static_cast<UINT>(std::min<std::size_t>(text.size(), capacity - 1));
    std::memcpy(buffer, text.data(), count);
    buffer[count] = '\0';
    return count;
}

} // namespace

HMENU CreateMenu() { return new_menu(false); }

HMENU CreatePopupMenu() { return new_menu(true); }

// Destroying a menu also destroys, recursively, every sub-menu its items open.
BOOL DestroyMenu(HMENU hMenu)
{
    auto lock = lock_menus();
    if (menu_locked(hMenu) == nullptr)
        return FALSE;
    destroy_menu_locked(hMenu);
    return TRUE;
}

BOOL IsMenu(HMENU hMenu)
{
    auto lock = lock_menus();
    return menu_locked(hMenu) != nullptr;
}

BOOL AppendMenuA(HMENU hMenu, UINT uFlags, UINT_PTR uIDNewItem, LPCSTR lpNewItem)
{
    return insert_item(hMenu, static_cast<UINT>(-1), true, item_from_flags(uFlags, uIDNewItem, lpNewItem));
}

BOOL InsertMenuA(HMENU hMenu, UINT uPosition, UINT uFlags, UINT_PTR uIDNewItem, LPCSTR lpNewItem)
{
    return insert_item(hMenu, uPosition, (uFlags & MF_BYPOSITION) != 0, item_from_flags(uFlags, uIDNewItem, lpNewItem));
}

BOOL InsertMenuItemA(HMENU hmenu, UINT item, BOOL fByPosition, LPCMENUITEMINFOA lpmi)
{
    if (lpmi == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The item starts as an empty MFT_STRING with id 0, and only the fields that fMask names are
    // filled in.
    MenuItem fresh;
    // Both masks take the whole fType unfiltered.
    if (lpmi->fMask & (MIIM_FTYPE | MIIM_TYPE))
        fresh.type = lpmi->fType;
    if (lpmi->fMask & MIIM_STATE)
        fresh.state = lpmi->fState & k_info_state;
    if (lpmi->fMask & MIIM_ID)
        fresh.id = lpmi->wID;
    if (lpmi->fMask & MIIM_SUBMENU)
        fresh.submenu = lpmi->hSubMenu;
    if (lpmi->fMask & MIIM_DATA)
        fresh.data = lpmi->dwItemData;
    if (lpmi->fMask & MIIM_BITMAP)
        fresh.bitmap = lpmi->hbmpItem;
    // Under the old MIIM_TYPE the text comes with the type unless the item is a separator or a
    // bitmap; MIIM_STRING always brings it, and a null dwTypeData leaves it empty.
    const bool text_by_type = (lpmi->fMask & MIIM_TYPE) && !(lpmi->fType & (MFT_SEPARATOR | MFT_BITMAP));
    if (((lpmi->fMask & MIIM_STRING) || text_by_type) && lpmi->dwTypeData)
        fresh.text = lpmi->dwTypeData;
    return insert_item(hmenu, item, fByPosition != FALSE, std::move(fresh));
}

BOOL ModifyMenuA(HMENU hMnu, UINT uPosition, UINT uFlags, UINT_PTR uIDNewItem, LPCSTR lpNewItem)
{
    // The item is built before the lock is taken, because item_from_flags does not touch the
    // store.
    MenuItem fresh = item_from_flags(uFlags, uIDNewItem, lpNewItem);
    auto lock = lock_menus();
    if (!valid_submenu_locked(hMnu, fresh.submenu))
        return FALSE;
    auto place = find_item_locked(hMnu, uPosition, (uFlags & MF_BYPOSITION) != 0);
    if (!place) {
        if (menu_locked(hMnu))
            SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
        return FALSE;
    }
    MenuItem& item = place->item();
    // The default mark belongs to the position, not to what the item says.
    fresh.state |= item.state & MFS_DEFAULT;
    // The sub-menu being replaced is destroyed; an item that keeps the same handle keeps its
    // sub-menu alive.
    if (item.submenu && item.submenu != fresh.submenu)
        destroy_menu_locked(item.submenu);
    // Everything else, including data, text and the measured size, comes from the new description.
    item = std::move(fresh);
    return TRUE;
}

BOOL RemoveMenu(HMENU hMenu, UINT uPosition, UINT uFlags) { return take_item_out(hMenu, uPosition, uFlags, false); }

BOOL DeleteMenu(HMENU hMenu, UINT uPosition, UINT uFlags) { return take_item_out(hMenu, uPosition, uFlags, true); }

BOOL GetMenuItemInfoA(HMENU hmenu, UINT item, BOOL fByPosition, LPMENUITEMINFOA lpmii)
{
    if (lpmii == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    auto lock = lock_menus();
    auto place = find_item_locked(hmenu, item, fByPosition != FALSE);
    if (!place) {
        if (menu_locked(hmenu))
            SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
        return FALSE;
    }
    const MenuItem& found = place->item();
    const UINT mask = lpmii->fMask;
    if (mask & (MIIM_FTYPE | MIIM_TYPE))
        lpmii->fType = found.type;
    if (mask & MIIM_STATE)
        lpmii->fState = found.state;
    if (mask & MIIM_ID)
        lpmii->wID = found.id;
    if (mask & MIIM_SUBMENU)
        lpmii->hSubMenu = found.submenu;
    if (mask & MIIM_DATA)
        lpmii->dwItemData = found.data;
    if (mask & MIIM_BITMAP)
        lpmii->hbmpItem = found.bitmap;
    // No check-mark bitmaps are stored, so both are always reported as null.
    if (mask & MIIM_CHECKMARKS) {
        lpmii->hbmpChecked = nullptr;
        lpmii->hbmpUnchecked = nullptr;
    }
    // Owner-drawn items are left out here as well, since their content is item data, not text.
    const bool text_by_type = (mask & MIIM_TYPE) && !(found.type & (MFT_SEPARATOR | MFT_BITMAP | MFT_OWNERDRAW));
    if ((mask & MIIM_STRING) || text_by_type) {
        // With no buffer, or a cch of 0, only the text length is reported; otherwise the copy is
        // cut to fit, so "Save" with a cch of 3 gives "Sa" and a cch of 2.
        if (lpmii->dwTypeData == nullptr || lpmii->cch == 0)
            lpmii->cch = static_cast<UINT>(found.text.size());
        else
            lpmii->cch = copy_text(found.text, lpmii->dwTypeData, lpmii->cch);
    }
    return TRUE;
}

BOOL SetMenuItemInfoA(HMENU hmenu, UINT item, BOOL fByPositon, LPCMENUITEMINFOA lpmii)
{
    if (lpmii == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    auto lock = lock_menus();
    const UINT mask = lpmii->fMask;
    // The new sub-menu is checked before the item is looked up, so a bad handle leaves the item
    // unchanged.
    if ((mask & MIIM_SUBMENU) && !valid_submenu_locked(hmenu, lpmii->hSubMenu))
        return FALSE;
    auto place = find_item_locked(hmenu, item, fByPositon != FALSE);
    if (!place) {
        if (menu_locked(hmenu))
            SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
        return FALSE;
    }
    MenuItem& target = place->item();
    if (mask & (MIIM_FTYPE | MIIM_TYPE))
        target.type = lpmii->fType;
    if (mask & MIIM_STATE) {
        // Only one default per menu: the menu holding the item, which a command lookup may find
        // inside a sub-menu.
        if (lpmii->fState & MFS_DEFAULT) {
            for (MenuItem& other : place->menu->items)
                other.state &= ~MFS_DEFAULT;
        }
        target.state = lpmii->fState & k_info_state;
    }
    if (mask & MIIM_ID)
        target.id = lpmii->wID;
    if (mask & MIIM_SUBMENU) {
        // The previous sub-menu is not destroyed here, unlike in ModifyMenu.
        target.submenu = lpmii->hSubMenu;
        if (MenuRecord* sub = lpmii->hSubMenu ? menu_locked(lpmii->hSubMenu) : nullptr)
            sub->popup = true;
    }
    if (mask & MIIM_DATA)
        target.data = lpmii->dwItemData;
    if (mask & MIIM_BITMAP)
        target.bitmap = lpmii->hbmpItem;
    const bool text_by_type = (mask & MIIM_TYPE) && !(lpmii->fType & (MFT_SEPARATOR | MFT_BITMAP));
    if ((mask & MIIM_STRING) || text_by_type)
        target.text = lpmii->dwTypeData ? lpmii->dwTypeData : "";
    // A changed look or text must be measured again.
    if (mask & (MIIM_FTYPE | MIIM_TYPE | MIIM_STRING | MIIM_DATA | MIIM_BITMAP))
        target.measured.reset();
    return TRUE;
}
