// Reading a menu's items and changing their states: counts, ids, texts, enabled and checked
// states, the default item, sub-menus and help ids.

#include <algorithm>
#include <cstring>

#include "platform/win32/user/menu_store.h"

using namespace platform::user;

namespace {

// The -1 the id, state and default queries return when there is no such item.
constexpr UINT k_not_found = static_cast<UINT>(-1);

// One flags word serves both purposes: its MF_BYPOSITION bit picks the lookup mode, and the
// not-found error is set only for a live menu.
std::optional<ItemPlace> place_or_error_locked(HMENU menu, UINT item, UINT flags)
{
    auto place = find_item_locked(menu, item, (flags & MF_BYPOSITION) != 0);
    if (!place && menu_locked(menu))
        SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
    return place;
}

/// The default item of a menu as GetMenuDefaultItem sees it, following sub-menus when asked.
UINT default_item_locked(const MenuRecord& menu, bool by_position, UINT flags, int depth)
{
    // Only the first default item counts.
    for (std::size_t i = 0; i < menu.items.size(); ++i) {
        const MenuItem& item = menu.items[i];
        if (!item.is_default())
            continue;
        // A grey default ends the search with no result; later items are not tried.
        if (item.grey() && !(flags & GMDI_USEDISABLED))
            return k_not_found;
        // With GMDI_GOINTOPOPUPS the answer is the sub-menu's own default, as deep as 64 levels;
        // when the sub-menu has none, the item itself answers.
        if ((flags & GMDI_GOINTOPOPUPS) && item.submenu && depth < 64) {
            if (const MenuRecord* sub = menu_locked(item.submenu)) {
                const UINT inner = default_item_locked(*sub, by_position, flags, depth + 1);
                if (inner != k_not_found)
                    return inner;
            }
        }
        // A position answer is counted in the deepest menu that gave it, not in `menu`.
        return by_position ? static_cast<UINT>(i) : item.id;
    }
    return k_not_found;
}

} // namespace

int GetMenuItemCount(HMENU hMenu)
{
    auto lock = lock_menus();
    const MenuRecord* record = menu_locked(hMenu);
    return record ? static_cast<int>(record->items.size()) : -1;
}

// A sub-menu item reports -1, although its id holds bits of the sub-menu's handle; a separator
// reports 0.
UINT GetMenuItemID(HMENU hMenu, int nPos)
{
    auto lock = lock_menus();
    const MenuRecord* record = menu_locked(hMenu);
    if (record == nullptr || nPos < 0 || static_cast<std::size_t>(nPos) >= record->items.size())
        return k_not_found;
    const MenuItem& item = record->items[static_cast<std::size_t>(nPos)];
    if (item.submenu)
        return k_not_found;
    return item.separator() ? 0 : item.id;
}

int GetMenuStringA(HMENU hMenu, UINT uIDItem, LPSTR lpString, int cchMax, UINT flags)
{
    auto lock = lock_menus();
    auto place = place_or_error_locked(hMenu, uIDItem, flags);
    if (!place)
        return 0;
    const std::string& text = place->item().text;
    // With no buffer, or a non-positive size, the call reports the text length; otherwise "Close"
    // with cchMax 4 gives "Clo" and 3.
    if (lpString == nullptr || cchMax <= 0)
        return static_cast<int>(text.size());
    const std::size_t count = std::min<std::size_t>(text.size(), static_cast<std::size_t>(cchMax - 1));
    std::memcpy(lpString, text.data(), count);
    lpString[count] = '\0';
    return static_cast<int>(count);
}

UINT GetMenuState(HMENU hMenu, UINT uId, UINT uFlags)
{
    auto lock = lock_menus();
    auto place = place_or_error_locked(hMenu, uId, uFlags);
    if (!place)
        return k_not_found;
    const MenuItem& item = place->item();
    UINT state = item.type | item.state;
    if (item.submenu) {
        // A sub-menu item reports MF_POPUP and, in the high byte, how many items it holds.
        const MenuRecord* sub = menu_locked(item.submenu);
        const UINT count = sub ? static_cast<UINT>(sub->items.size()) : 0;
        // Only the low byte of the flags survives, so bits above it such as MFS_DEFAULT drop; a
        // sub-menu of 300 items reports 300 & 0xFF = 44 in the high byte.
        state = ((count & 0xFF) << 8) | ((item.type | item.state | MF_POPUP) & 0xFF);
    }
    return state;
}

BOOL EnableMenuItem(HMENU hMenu, UINT uIDEnableItem, UINT uEnable)
{
    auto lock = lock_menus();
    // MF_BYPOSITION in uEnable picks the lookup; MF_ENABLED is 0 and clears both grey bits.
    auto place = place_or_error_locked(hMenu, uIDEnableItem, uEnable);
    if (!place)
        return -1;
    MenuItem& item = place->item();
    const UINT previous = item.state & (MF_GRAYED | MF_DISABLED);
    item.state = (item.state & ~(MF_GRAYED | MF_DISABLED)) | (uEnable & (MF_GRAYED | MF_DISABLED));
    // The result is the earlier grey bits, or -1 when there is no such item.
    return static_cast<BOOL>(previous);
}

DWORD CheckMenuItem(HMENU hMenu, UINT uIDCheckItem, UINT uCheck)
{
    auto lock = lock_menus();
    auto place = place_or_error_locked(hMenu, uIDCheckItem, uCheck);
    if (!place)
        return static_cast<DWORD>(-1);
    MenuItem& item = place->item();
    const DWORD previous = item.state & MF_CHECKED;
    item.state = (item.state & ~MF_CHECKED) | (uCheck & MF_CHECKED);
    return previous;
}

// The menu that holds `check` (possibly a sub-menu) is the one whose items in first..last, by
// position or by id, lose their check marks.
BOOL CheckMenuRadioItem(HMENU hmenu, UINT first, UINT last, UINT check, UINT flags)
{
    auto lock = lock_menus();
    auto place = place_or_error_locked(hmenu, check, flags);
    if (!place)
        return FALSE;
    const bool by_position = (flags & MF_BYPOSITION) != 0;
    std::vector<MenuItem>& items = place->menu->items;
    for (std::size_t i = 0; i < items.size(); ++i) {
        MenuItem& item = items[i];
        const UINT key = by_position ? static_cast<UINT>(i) : item.id;
        if (key < first || key > last || item.separator())
            continue;
        // The chosen item gains the radio look; the others keep any radio look they had. A `check`
        // outside the range leaves every item in it unchecked.
        if (i == place->position) {
            item.state |= MF_CHECKED;
            item.type |= MFT_RADIOCHECK;
        } else {
            item.state &= ~MF_CHECKED;
        }
    }
    return TRUE;
}

BOOL SetMenuDefaultItem(HMENU hMenu, UINT uItem, UINT fByPos)
{
    auto lock = lock_menus();
    MenuRecord* record = menu_locked(hMenu);
    if (record == nullptr)
        return FALSE;
    std::optional<std::size_t> position;
    // -1 clears the default; any other value is looked up only in `menu` itself, not in its
    // sub-menus.
    if (uItem != k_not_found) {
        for (std::size_t i = 0; i < record->items.size(); ++i) {
            if (fByPos ? i == uItem : record->items[i].id == uItem) {
                position = i;
                break;
            }
        }
        // When nothing is found, the current default stays.
        if (!position) {
            SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
            return FALSE;
        }
    }
    for (MenuItem& item : record->items)
        item.state &= ~MFS_DEFAULT;
    if (position)
        record->items[*position].state |= MFS_DEFAULT;
    return TRUE;
}

UINT GetMenuDefaultItem(HMENU hMenu, UINT fByPos, UINT gmdiFlags)
{
    auto lock = lock_menus();
    const MenuRecord* record = menu_locked(hMenu);
    if (record == nullptr)
        return k_not_found;
    return default_item_locked(*record, fByPos != 0, gmdiFlags, 0);
}

HMENU GetSubMenu(HMENU hMenu, int nPos)
{
    auto lock = lock_menus();
    const MenuRecord* record = menu_locked(hMenu);
    if (record == nullptr || nPos < 0 || static_cast<std::size_t>(nPos) >= record->items.size())
        return nullptr;
    // Null for a position out of range and for an item without a sub-menu.
    return record->items[static_cast<std::size_t>(nPos)].submenu;
}

BOOL SetMenuContextHelpId(HMENU hmenu, DWORD dwContextHelpId)
{
    auto lock = lock_menus();
    MenuRecord* record = menu_locked(hmenu);
    if (record == nullptr)
        return FALSE;
    record->help_id = dwContextHelpId;
    return TRUE;
}

DWORD GetMenuContextHelpId(HMENU hmenu)
{
    auto lock = lock_menus();
    const MenuRecord* record = menu_locked(hmenu);
    // 0 for a bad handle as well as for a menu that never got an id.
    return record ? record->help_id : 0;
}
