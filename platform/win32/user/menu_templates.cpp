// Menus from MENU (version 0) and MENUEX (version 1) templates, in memory or as RT_MENU
// resources. Texts are UTF-16 in the template and Windows-1252 in the menu.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "platform/win32/base/codepage.h"
#include "platform/win32/user/menu_store.h"

using namespace platform::user;

namespace {

// Bits of a MENUEX item's info word: 0x01 means a help id and a nested level follow the item, and
// 0x80 marks the last item of its level, which ends read_menuex_level's loop.
constexpr WORD k_menuex_popup = 0x01;
constexpr WORD k_menuex_last = 0x80;

/// Little-endian reads within the template's bytes; any read past the end marks it malformed.
class TemplateReader {
public:
    // Holds only a pointer to the bytes, which must stay valid while reading; the offset starts at
    // the first byte.
    TemplateReader(const BYTE* bytes, std::size_t size) : m_bytes(bytes), m_size(size) {}

    // Once a read or seek fails, ok() stays false, because nothing sets it back. Callers can make
    // several reads and check once.
    bool ok() const { return m_ok; }
    std::size_t offset() const { return m_offset; }
    void seek(std::size_t offset)
    {
        if (offset > m_size)
            m_ok = false;
        else
            m_offset = offset;
    }
    // Rounds up to a multiple of 4, counted from the template's first byte: offset 13 becomes 16,
    // and 16 stays 16.
    void align_dword() { seek((m_offset + 3) & ~std::size_t(3)); }

    WORD word()
    {
        // Tested as size minus offset so the check cannot overflow. seek and word never move the
        // offset past the size, so the subtraction does not wrap.
        if (!m_ok || m_size - m_offset < 2) {
            m_ok = false;
            return 0;
        }
        // The low byte comes first: bytes 0x34, 0x12 give 0x1234.
        const WORD value = static_cast<WORD>(m_bytes[m_offset] | (m_bytes[m_offset + 1] << 8));
        m_offset += 2;
        return value;
    }
    DWORD dword()
    {
        // Two words, low one first: words 0x0001 and 0x0002 give 0x00020001. A failed read makes
        // the failing half 0 and clears ok().
        const DWORD low = word();
        const DWORD high = word();
        return low | (high << 16);
    }
    /// A zero-terminated UTF-16 text, converted to the code page.
    std::string text()
    {
        std::u16string wide;
        // Stops at a zero unit or a failed read. After a failure the partial text is still
        // converted, but ok() is false, so callers discard the item.
        for (;;) {
            const WORD unit = word();
            if (!m_ok || unit == 0)
                break;
            wide.push_back(static_cast<char16_t>(unit));
        }
        // An empty text skips the conversion. read_menu_level relies on the empty result to
        // recognise separators.
        if (wide.empty())
            return {};
        const int length = static_cast<int>(wide.size());
        // Reserves two bytes per UTF-16 unit. If the conversion fails, WideCharToMultiByte returns
        // 0 and the result becomes an empty text, not an error.
        std::string narrow(static_cast<std::size_t>(length) * 2, '\0');
        const int written = WideCharToMultiByte(CP_ACP, 0, wide.data(), length, narrow.data(),
                                                static_cast<int>(narrow.size()), nullptr, nullptr);
        narrow.resize(written > 0 ? static_cast<std::size_t>(written) : 0);
        return narrow;
    }

private:
    const BYTE* m_bytes;
    std::size_t m_size;
    std::size_t m_offset = 0;
    bool m_ok = true;
};

/// Reads one level of a MENU template into `menu`; nested levels become new menus.
bool read_menu_level(TemplateReader& in, HMENU menu, int depth)
{
    // Nesting deeper than 32 levels is treated as malformed, which bounds the recursion.
    if (depth > 32)
        return false;
    for (;;) {
        // A MENU item is a flags word, then an id word for plain items only, then the
        // zero-terminated text. A popup item has no id in the template.
        const WORD flags = in.word();
        MenuItem item;
        if (flags & MF_POPUP) {
            item.text = in.text();
            item.submenu = CreatePopupMenu();
            // A popup item's id becomes its sub-menu's handle, matching how MF_POPUP items carry
            // their sub-menu.
            item.id = static_cast<UINT>(reinterpret_cast<std::uintptr_t>(item.submenu));
            // The nested level is read before this item is stored. On failure the new sub-menu is
            // destroyed here, and the caller destroys the menus already holding stored items.
            if (!in.ok() || !read_menu_level(in, item.submenu, depth + 1)) {
                DestroyMenu(item.submenu);
                return false;
            }
        } else {
            item.id = in.word();
            item.text = in.text();
            // MENUITEM SEPARATOR is written as an empty item with id 0.
            if (item.id == 0 && item.text.empty() && !(flags & (MF_OWNERDRAW | MF_BITMAP)))
                item.type = MFT_SEPARATOR;
        }
        if (!in.ok())
            return false;
        // Only these type bits and three state bits are kept. MF_POPUP and MF_END describe the
        // template's structure, not the item.
        item.type |= flags & (MF_OWNERDRAW | MF_MENUBARBREAK | MF_MENUBREAK | MF_RIGHTJUSTIFY | MF_SEPARATOR);
        item.state = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED);
        {
            // The record is looked up while holding the menus lock. A null record fails the whole
            // read.
            auto lock = lock_menus();
            MenuRecord* record = menu_locked(menu);
            if (record == nullptr)
                return false;
            record->items.push_back(std::move(item));
        }
        // MF_END closes this level. A template lacking it reads on until a read fails, which
        // returns false above.
        if (flags & MF_END)
            return true;
    }
}

/// Reads one level of a MENUEX template.
bool read_menuex_level(TemplateReader& in, HMENU menu, int depth)
{
    // Same depth bound as for MENU templates.
    if (depth > 32)
        return false;
    for (;;) {
        // Every MENUEX item starts on a 4-byte boundary.
        in.align_dword();
        MenuItem item;
        // The item is type, state and id dwords, an info word, the text, and padding to 4 bytes.
        // The full type dword is kept, but only grey, checked, hilite and default state bits.
        item.type = in.dword();
        item.state = in.dword() & (MFS_GRAYED | MFS_CHECKED | MFS_HILITE | MFS_DEFAULT);
        item.id = in.dword();
        const WORD info = in.word();
        item.text = in.text();
        in.align_dword();
        if (!in.ok())
            return false;
        // A popup item has a help-id dword after its padding, then its nested level. Unlike in
        // MENU templates, the item keeps its template id.
        if (info & k_menuex_popup) {
            const DWORD help_id = in.dword();
            item.submenu = CreatePopupMenu();
            SetMenuContextHelpId(item.submenu, help_id);
            if (!in.ok() || !read_menuex_level(in, item.submenu, depth + 1)) {
                DestroyMenu(item.submenu);
                return false;
            }
        }
        {
            // Same locked append as in read_menu_level; a null record fails the read.
            auto lock = lock_menus();
            MenuRecord* record = menu_locked(menu);
            if (record == nullptr)
                return false;
            record->items.push_back(std::move(item));
        }
        // The info word's last bit ends this level.
        if (info & k_menuex_last)
            return true;
    }
}

// Both templates begin with a version word and an offset word. Versions above 1, or a template
// shorter than 4 bytes, fail with ERROR_INVALID_DATA before any menu is created.
HMENU load_template(const BYTE* bytes, std::size_t size)
{
    TemplateReader in(bytes, size);
    const WORD version = in.word();
    const WORD header = in.word();
    if (!in.ok() || version > 1) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    HMENU menu = CreateMenu();
    bool read = false;
    if (version == 0) {
        // Items start the offset's count of bytes past the 4-byte header: offset 0 gives byte 4,
        // and offset 2 gives byte 6.
        in.seek(4 + std::size_t(header));
        read = in.ok() && read_menu_level(in, menu, 0);
    } else {
        // The root menu's help id follows the header. With offset 4, the items start at byte 8,
        // right after that dword.
        const DWORD help_id = in.dword();
        SetMenuContextHelpId(menu, help_id);
        // The offset counts from the end of the version and offset words.
        in.seek(4 + std::size_t(header));
        read = in.ok() && read_menuex_level(in, menu, 0);
    }
    // Any failure destroys the root, which also destroys the sub-menus already stored in it, and
    // sets ERROR_INVALID_DATA.
    if (!read) {
        DestroyMenu(menu);
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    return menu;
}

} // namespace

HMENU LoadMenuIndirectA(const MENUTEMPLATEA* lpMenuTemplate)
{
    // A null template fails with ERROR_INVALID_PARAMETER.
    if (lpMenuTemplate == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // A template in memory carries no size; its own end markers bound it.
    return load_template(static_cast<const BYTE*>(lpMenuTemplate), std::numeric_limits<std::size_t>::max() / 2);
}

HMENU LoadMenuA(HINSTANCE hInstance, LPCSTR lpMenuName)
{
    // A missing resource, or a failed load or lock, returns null without setting an error here.
    HRSRC found = FindResourceA(reinterpret_cast<HMODULE>(hInstance), lpMenuName, RT_MENU);
    if (found == nullptr)
        return nullptr;
    HGLOBAL loaded = LoadResource(reinterpret_cast<HMODULE>(hInstance), found);
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    if (bytes == nullptr)
        return nullptr;
    // The resource's size bounds every read, so a truncated template fails instead of reading
    // beyond it.
    return load_template(static_cast<const BYTE*>(bytes), SizeofResource(reinterpret_cast<HMODULE>(hInstance), found));
}
