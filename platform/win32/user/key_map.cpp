/*
 * Turns a host key (its typed keysym, its unshifted keysym and its hardware key code) into the
 * virtual key, set-1 scan code and extended flag of the keyboard messages. map_key tries three
 * tables in turn: named keys first, then character keys by symbol, then character keys by
 * position. The character and position steps take the scan code from the hardware key code when it
 * is in range, else from the US position table. generic_virtual_key, key_lparam and
 * latin1_character then shape what the messages carry, each on its own without shared state.
 */
#include "platform/win32/user/key_map.h"

#include <utility>

#include "platform/win32/user/virtual_keys.h"

namespace platform::user {

namespace {

// One row of the named-key table, giving the result whole. Rows with scan 0 put no scan code into
// the lParam, and several keysyms may share a row's virtual key and scan code.
struct KeysymKey {
    std::uint32_t keysym;
    int vk;
    BYTE scan;
    bool extended;
};

// Keys that are not characters: the same on every layout.
constexpr KeysymKey k_named_keys[] = {
    { 0x0020, VK_SPACE, 0x39, false },
    { 0xFE03, VK_RMENU, 0x38, true }, // AltGr
    { 0xFE20, VK_TAB, 0x0F, false },  // Shift+Tab
    { 0xFF08, VK_BACK, 0x0E, false },
    { 0xFF09, VK_TAB, 0x0F, false },
    { 0xFF0D, VK_RETURN, 0x1C, false },
    { 0xFF13, VK_PAUSE, 0x45, false },
    { 0xFF14, VK_SCROLL, 0x46, false },
    { 0xFF15, VK_SNAPSHOT, 0x54, false },
    { 0xFF1B, VK_ESCAPE, 0x01, false },
    { 0xFF50, VK_HOME, 0x47, true },
    { 0xFF51, VK_LEFT, 0x4B, true },
    { 0xFF52, VK_UP, 0x48, true },
    { 0xFF53, VK_RIGHT, 0x4D, true },
    { 0xFF54, VK_DOWN, 0x50, true },
    { 0xFF55, VK_PRIOR, 0x49, true },
    { 0xFF56, VK_NEXT, 0x51, true },
    { 0xFF57, VK_END, 0x4F, true },
    { 0xFF58, VK_CLEAR, 0x4C, false },
    { 0xFF60, VK_SELECT, 0x00, false },
    { 0xFF61, VK_SNAPSHOT, 0x37, true },
    { 0xFF62, VK_EXECUTE, 0x00, false },
    { 0xFF63, VK_INSERT, 0x52, true },
    { 0xFF67, VK_APPS, 0x5D, true },
    { 0xFF6A, VK_HELP, 0x00, false },
    { 0xFF6B, VK_CANCEL, 0x46, true },
    { 0xFF7F, VK_NUMLOCK, 0x45, true },
    { 0xFF80, VK_SPACE, 0x39, false },
    { 0xFF89, VK_TAB, 0x0F, false },
    { 0xFF8D, VK_RETURN, 0x1C, true },
    { 0xFF91, VK_F1, 0x3B, false },
    { 0xFF92, VK_F2, 0x3C, false },
    { 0xFF93, VK_F3, 0x3D, false },
    { 0xFF94, VK_F4, 0x3E, false },
    // The keypad's navigation keys (Num Lock off) share scan codes with the dedicated block but are
    // not extended.
    { 0xFF95, VK_HOME, 0x47, false },
    { 0xFF96, VK_LEFT, 0x4B, false },
    { 0xFF97, VK_UP, 0x48, false },
    { 0xFF98, VK_RIGHT, 0x4D, false },
    { 0xFF99, VK_DOWN, 0x50, false },
    { 0xFF9A, VK_PRIOR, 0x49, false },
    { 0xFF9B, VK_NEXT, 0x51, false },
    { 0xFF9C, VK_END, 0x4F, false },
    { 0xFF9D, VK_CLEAR, 0x4C, false },
    { 0xFF9E, VK_INSERT, 0x52, false },
    { 0xFF9F, VK_DELETE, 0x53, false },
    { 0xFFAA, VK_MULTIPLY, 0x37, false },
    { 0xFFAB, VK_ADD, 0x4E, false },
    { 0xFFAC, VK_DECIMAL, 0x53, false }, // the keypad comma of layouts with a decimal comma
    { 0xFFAD, VK_SUBTRACT, 0x4A, false },
    { 0xFFAE, VK_DECIMAL, 0x53, false },
    { 0xFFAF, VK_DIVIDE, 0x35, true },
    { 0xFFB0, VK_NUMPAD0, 0x52, false },
    { 0xFFB1, VK_NUMPAD1, 0x4F, false },
    { 0xFFB2, VK_NUMPAD2, 0x50, false },
    { 0xFFB3, VK_NUMPAD3, 0x51, false },
    { 0xFFB4, VK_NUMPAD4, 0x4B, false },
    { 0xFFB5, VK_NUMPAD5, 0x4C, false },
    { 0xFFB6, VK_NUMPAD6, 0x4D, false },
    { 0xFFB7, VK_NUMPAD7, 0x47, false },
    { 0xFFB8, VK_NUMPAD8, 0x48, false },
    { 0xFFB9, VK_NUMPAD9, 0x49, false },
    { 0xFFBE, VK_F1, 0x3B, false },
    { 0xFFBF, VK_F2, 0x3C, false },
    { 0xFFC0, VK_F3, 0x3D, false },
    { 0xFFC1, VK_F4, 0x3E, false },
    { 0xFFC2, VK_F5, 0x3F, false },
    { 0xFFC3, VK_F6, 0x40, false },
    { 0xFFC4, VK_F7, 0x41, false },
    { 0xFFC5, VK_F8, 0x42, false },
    { 0xFFC6, VK_F9, 0x43, false },
    { 0xFFC7, VK_F10, 0x44, false },
    { 0xFFC8, VK_F11, 0x57, false },
    { 0xFFC9, VK_F12, 0x58, false },
    { 0xFFE1, VK_LSHIFT, 0x2A, false },
    { 0xFFE2, VK_RSHIFT, 0x36, false },
    { 0xFFE3, VK_LCONTROL, 0x1D, false },
    { 0xFFE4, VK_RCONTROL, 0x1D, true },
    { 0xFFE5, VK_CAPITAL, 0x3A, false },
    { 0xFFE6, VK_CAPITAL, 0x3A, false },
    { 0xFFE7, VK_LMENU, 0x38, false },
    { 0xFFE8, VK_RMENU, 0x38, true },
    { 0xFFE9, VK_LMENU, 0x38, false },
    { 0xFFEA, VK_RMENU, 0x38, true },
    { 0xFFEB, VK_LWIN, 0x5B, true },
    { 0xFFEC, VK_RWIN, 0x5C, true },
    { 0xFFFF, VK_DELETE, 0x53, true },
};

// Punctuation keys named by their unshifted symbol. The virtual keys follow the key's place on the
// US and German layouts, which agree where a symbol appears on both.
constexpr std::pair<std::uint32_t, int> k_symbol_keys[] = {
    { 0x0023, VK_OEM_2 },     // '#' (German)
    { 0x0027, VK_OEM_7 },     // '\''
    { 0x002B, VK_OEM_PLUS },  // '+' (German)
    { 0x002C, VK_OEM_COMMA },
    { 0x002D, VK_OEM_MINUS },
    { 0x002E, VK_OEM_PERIOD },
    { 0x002F, VK_OEM_2 },
    { 0x003B, VK_OEM_1 },
    { 0x003C, VK_OEM_102 },   // '<' (German)
    { 0x003D, VK_OEM_PLUS },
    { 0x005B, VK_OEM_4 },
    { 0x005C, VK_OEM_5 },
    { 0x005D, VK_OEM_6 },
    { 0x005E, VK_OEM_5 },     // '^' (German)
    { 0x0060, VK_OEM_3 },
    { 0x00B4, VK_OEM_6 },     // acute accent (German)
    { 0x00DF, VK_OEM_4 },     // sharp s
    { 0x00E4, VK_OEM_7 },     // a umlaut
    { 0x00F6, VK_OEM_3 },     // o umlaut
    { 0x00FC, VK_OEM_1 },     // u umlaut
    { 0xFE50, VK_OEM_3 },     // dead grave
    { 0xFE51, VK_OEM_6 },     // dead acute (German)
    { 0xFE52, VK_OEM_5 },     // dead circumflex (German)
};

// The character keys by their place on the keyboard (set-1 scan code = X key code - 8), with the
// virtual key of the US layout: for layouts whose symbols say nothing (Cyrillic letters, the
// French digit row).
constexpr std::pair<BYTE, int> k_positions[] = {
    { 0x02, '1' }, { 0x03, '2' }, { 0x04, '3' }, { 0x05, '4' }, { 0x06, '5' }, { 0x07, '6' },
    { 0x08, '7' }, { 0x09, '8' }, { 0x0A, '9' }, { 0x0B, '0' }, { 0x0C, VK_OEM_MINUS },
    { 0x0D, VK_OEM_PLUS }, { 0x10, 'Q' }, { 0x11, 'W' }, { 0x12, 'E' }, { 0x13, 'R' },
    { 0x14, 'T' }, { 0x15, 'Y' }, { 0x16, 'U' }, { 0x17, 'I' }, { 0x18, 'O' }, { 0x19, 'P' },
    { 0x1A, VK_OEM_4 }, { 0x1B, VK_OEM_6 }, { 0x1E, 'A' }, { 0x1F, 'S' }, { 0x20, 'D' },
    { 0x21, 'F' }, { 0x22, 'G' }, { 0x23, 'H' }, { 0x24, 'J' }, { 0x25, 'K' }, { 0x26, 'L' },
    { 0x27, VK_OEM_1 }, { 0x28, VK_OEM_7 }, { 0x29, VK_OEM_3 }, { 0x2B, VK_OEM_5 },
    { 0x2C, 'Z' }, { 0x2D, 'X' }, { 0x2E, 'C' }, { 0x2F, 'V' }, { 0x30, 'B' }, { 0x31, 'N' },
    { 0x32, 'M' }, { 0x33, VK_OEM_COMMA }, { 0x34, VK_OEM_PERIOD }, { 0x35, VK_OEM_2 },
    { 0x56, VK_OEM_102 },
};

// Letter virtual keys are the upper-case ASCII codes, so lower-case letters fold: 'q' (0x71) gives
// 0x71 - 0x61 + 0x41 = 0x51, 'Q'. Digits and upper-case letters are already their own virtual key.
// Other symbols are looked up in the punctuation table, and 0 means the symbol says nothing about
// the key.
int character_key(std::uint32_t symbol)
{
    if (symbol >= 'a' && symbol <= 'z')
        return int(symbol - 'a' + 'A');
    if ((symbol >= 'A' && symbol <= 'Z') || (symbol >= '0' && symbol <= '9'))
        return int(symbol);
    for (const auto& [keysym, vk] : k_symbol_keys) {
        if (keysym == symbol)
            return vk;
    }
    return 0;
}

// Reverse lookup of the position table for keys that come without a hardware place; the first row
// with this virtual key wins, and 0 means none matches.
BYTE scan_code_of_place(int vk)
{
    for (const auto& [scan, place_vk] : k_positions) {
        if (place_vk == vk)
            return scan;
    }
    return 0;
}

} // namespace

MappedKey map_key(std::uint32_t keysym, std::uint32_t unshifted_keysym, std::uint32_t key_code)
{
    // Keypad keysyms are taken as typed, because the unshifted one would hide the Num Lock choice.
    // With Num Lock off, keypad 7 types 0xFF95 and maps to VK_HOME, scan 0x47, not extended,
    // rather than VK_NUMPAD7.
    const bool keypad = keysym >= 0xFF80 && keysym <= 0xFFBD;
    // An unshifted keysym of 0 means the host gave none, so the typed one is used.
    const std::uint32_t symbol = keypad || unshifted_keysym == 0 ? keysym : unshifted_keysym;
    // Named keys win over everything else, so Space (0x20) never reaches the character lookup.
    for (const KeysymKey& key : k_named_keys) {
        if (key.keysym == symbol)
            return { BYTE(key.vk), key.scan, key.extended };
    }

    // The hardware place gives the scan code on a real keyboard; scripted keys carry none.
    const BYTE place = key_code > 8 && key_code - 8 <= 0x58 ? BYTE(key_code - 8) : 0;
    // Key codes 9 to 0x60 give places 1 to 0x58, and anything else gives place 0. 'q' with key
    // code 24 gives VK 'Q' and scan 0x10; the same key scripted with key code 0 finds scan 0x10
    // through scan_code_of_place.
    if (int vk = character_key(symbol); vk != 0)
        return { BYTE(vk), place != 0 ? place : scan_code_of_place(vk), false };
    // A symbol with no Latin meaning, such as a Cyrillic letter, takes the US virtual key at its
    // place. With place 0 no row matches.
    for (const auto& [scan, vk] : k_positions) {
        if (place != 0 && scan == place)
            return { BYTE(vk), place, false };
    }
    // No virtual key, but the scan code is still kept for the lParam.
    return { 0, place, false };
}

// Only the sided Shift, Control and Alt keys fold; the Windows keys and every other key pass
// unchanged.
BYTE generic_virtual_key(BYTE vk)
{
    switch (vk) {
    case VK_LSHIFT:
    case VK_RSHIFT:
        return VK_SHIFT;
    case VK_LCONTROL:
    case VK_RCONTROL:
        return VK_CONTROL;
    case VK_LMENU:
    case VK_RMENU:
        return VK_MENU;
    default:
        return vk;
    }
}

// Bits 0-15 hold the repeat count, always 1; bits 16-23 the scan code; bit 24 the extended flag;
// bit 29 Alt; bit 30 the previous state, set on a repeat and on every release; bit 31 the release.
// Releasing Right Ctrl without Alt gives 1 | 0x1D0000 | 0x1000000 | 0xC0000000 = 0xC11D0001.
LPARAM key_lparam(const MappedKey& key, bool press, bool was_down, bool alt_down)
{
    DWORD value = 1;
    value |= DWORD(key.scan_code) << 16;
    if (key.extended)
        value |= 1u << 24;
    if (alt_down)
        value |= 1u << 29;
    if (was_down || !press)
        value |= 1u << 30;
    if (!press)
        value |= 1u << 31;
    return LPARAM(value);
}

// Keysyms 0x20-0x7E and 0xA0-0xFF equal their Latin-1 code points, which Windows-1252 shares in
// those ranges. Controls and 0x7F-0x9F give 0, and so does every keysym above 0xFF.
char latin1_character(std::uint32_t keysym)
{
    if ((keysym >= 0x20 && keysym <= 0x7E) || (keysym >= 0xA0 && keysym <= 0xFF))
        return char(keysym);
    return 0;
}

} // namespace platform::user
