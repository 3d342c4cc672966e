#include "platform/win32/user/menu_store.h"

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/win32/base/codepage.h"

namespace platform::user {

namespace {

struct MenuTable {
    std::mutex mutex;
    std::unordered_map<HMENU, std::unique_ptr<MenuRecord>> menus;
    // Handles start far above the command ids programs use, because an item opening a sub-menu
    // takes the low 32 bits of the sub-menu's handle as its id, as documented for MF_POPUP.
    std::uintptr_t next = 0x00A00000;
};

MenuTable& table()
{
    static MenuTable* instance = new MenuTable; // outlives every static that may destroy menus
    return *instance;
}

std::optional<ItemPlace> find_by_command_locked(MenuRecord& menu, UINT id, int depth)
{
    // A menu tree cannot loop through the functions of the layer, but a caller can make one with
    // MIIM_SUBMENU; the depth keeps such a search finite.
    if (depth > 64)
        return std::nullopt;
    for (std::size_t i = 0; i < menu.items.size(); ++i) {
        MenuItem& item = menu.items[i];
        if (item.submenu) {
            if (MenuRecord* sub = menu_locked(item.submenu)) {
                if (auto found = find_by_command_locked(*sub, id, depth + 1))
                    return found;
            }
        }
        if (item.id == id)
            return ItemPlace { &menu, i };
    }
    return std::nullopt;
}

} // namespace

std::unique_lock<std::mutex> lock_menus() { return std::unique_lock(table().mutex); }

MenuRecord* menu_locked(HMENU menu)
{
    auto& menus = table().menus;
    auto it = menus.find(menu);
    if (it == menus.end()) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return nullptr;
    }
    return it->second.get();
}

HMENU new_menu(bool popup)
{
    auto lock = lock_menus();
    MenuTable& t = table();
    auto record = std::make_unique<MenuRecord>();
    record->handle = reinterpret_cast<HMENU>(t.next);
    record->popup = popup;
    t.next += 4;
    HMENU handle = record->handle;
    t.menus.emplace(handle, std::move(record));
    return handle;
}

void destroy_menu_locked(HMENU menu)
{
    auto& menus = table().menus;
    auto it = menus.find(menu);
    if (it == menus.end())
        return;
    std::unique_ptr<MenuRecord> record = std::move(it->second);
    menus.erase(it);
    for (const MenuItem& item : record->items) {
        if (item.submenu)
            destroy_menu_locked(item.submenu);
    }
}

std::optional<ItemPlace> find_item_locked(HMENU menu, UINT item, bool by_position)
{
    MenuRecord* record = menu_locked(menu);
    if (record == nullptr)
        return std::nullopt;
    if (by_position) {
        if (item >= record->items.size())
            return std::nullopt;
        return ItemPlace { record, item };
    }
    return find_by_command_locked(*record, item, 0);
}

std::optional<std::vector<MenuItem>> menu_items(HMENU menu)
{
    auto lock = lock_menus();
    MenuRecord* record = menu_locked(menu);
    if (record == nullptr)
        return std::nullopt;
    return record->items;
}

void remember_measured(HMENU menu, std::size_t position, UINT id, SIZE size)
{
    auto lock = lock_menus();
    MenuRecord* record = menu_locked(menu);
    if (record && position < record->items.size() && record->items[position].id == id)
        record->items[position].measured = size;
}

char menu_mnemonic(const std::string& text)
{
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&')
            continue;
        if (text[i + 1] == '&') {
            ++i; // "&&" shows one "&"
            continue;
        }
        return static_cast<char>(base::fold_lower(static_cast<unsigned char>(text[i + 1])));
    }
    return 0;
}

} // namespace platform::user
