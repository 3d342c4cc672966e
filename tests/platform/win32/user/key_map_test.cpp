/*
 * Checks the key mapping layer in three parts. First, a keysym, its unshifted keysym and an X key
 * code are turned into a Windows virtual key, a scan code and an extended flag. Second, a mapped
 * key and its press state are packed into the lParam of a keyboard message. Third, left- and
 * right-side modifier keys are folded into their generic forms.
 */
#include "platform/win32/user/key_map.h"

#include <gtest/gtest.h>

#include "platform/win32/user/virtual_keys.h"

namespace {
namespace key_map_test {
namespace {

using platform::user::map_key;
using platform::user::MappedKey;

// Each row is mapped on its own, and SCOPED_TRACE names the failing row. Several rows pass a
// symbol that differs from its unshifted keysym, such as '!' over '1' or the German '*' over '+'.
// Those rows expect the key of the unshifted symbol, because the map goes by the key rather than
// by what Shift produced.
TEST(KeyMapTest, MapsKeysymsToVirtualKeysAndScanCodes)
{
    struct Case {
        const char* name;
        std::uint32_t keysym;
        std::uint32_t unshifted;
        std::uint32_t key_code; // X key code, 0 for scripted keys
        int vk;
        int scan;
        bool extended;
    };
    // The last row is a keysym with no known mapping at key code 122. For it, all three results
    // are expected to be zero or false.
    const Case cases[] = {
        { "letter from lower case", 'a', 'a', 0, 'A', 0x1E, false },
        { "shifted letter by unshifted symbol", 'A', 'a', 38, 'A', 0x1E, false },
        { "German z key at the US y place", 'z', 'z', 29, 'Z', 0x15, false },
        { "digit under shift", '!', '1', 10, '1', 0x02, false },
        { "French digit row by place", '1', 0x26, 10, '1', 0x02, false },
        { "Cyrillic letter by place", 0x6C6, 0x6C6, 38, 'A', 0x1E, false },
        { "a umlaut", 0xE4, 0xE4, 48, VK_OEM_7, 0x28, false },
        { "sharp s", 0xDF, 0xDF, 20, VK_OEM_4, 0x0C, false },
        { "plus on German layout", '*', '+', 35, VK_OEM_PLUS, 0x1B, false },
        { "less-than key", '<', '<', 94, VK_OEM_102, 0x56, false },
        { "Shift+Tab", 0xFE20, 0xFF09, 23, VK_TAB, 0x0F, false },
        { "F10", 0xFFC7, 0xFFC7, 76, VK_F10, 0x44, false },
        { "arrow block is extended", 0xFF52, 0xFF52, 111, VK_UP, 0x48, true },
        { "keypad up (Num Lock off) is not", 0xFF97, 0xFF97, 80, VK_UP, 0x48, false },
        { "keypad 8 with Num Lock", 0xFFB8, 0xFF97, 80, VK_NUMPAD8, 0x48, false },
        { "keypad Enter", 0xFF8D, 0xFF8D, 104, VK_RETURN, 0x1C, true },
        { "keypad divide", 0xFFAF, 0xFFAF, 106, VK_DIVIDE, 0x35, true },
        { "keypad comma of a decimal-comma layout", 0xFFAC, 0xFF9F, 91, VK_DECIMAL, 0x53, false },
        { "left shift", 0xFFE1, 0xFFE1, 50, VK_LSHIFT, 0x2A, false },
        { "right shift", 0xFFE2, 0xFFE2, 62, VK_RSHIFT, 0x36, false },
        { "right control", 0xFFE4, 0xFFE4, 105, VK_RCONTROL, 0x1D, true },
        { "AltGr", 0xFE03, 0xFE03, 108, VK_RMENU, 0x38, true },
        { "context-menu key", 0xFF67, 0xFF67, 135, VK_APPS, 0x5D, true },
        { "Caps Lock", 0xFFE5, 0xFFE5, 66, VK_CAPITAL, 0x3A, false },
        { "unknown symbol at an unknown place", 0x1008FF11, 0x1008FF11, 122, 0, 0, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MappedKey key = map_key(c.keysym, c.unshifted, c.key_code);
        EXPECT_EQ(key.vk, c.vk);
        EXPECT_EQ(key.scan_code, c.scan);
        EXPECT_EQ(key.extended, c.extended);
    }
}

// The lParam bits are the keyboard message layout: repeat count in bits 0–15, scan code in bits
// 16–23, extended flag in bit 24, Alt in bit 29, previous state in bit 30 and transition in bit
// 31. For example, the last row builds 0x80000000|0x40000000|0x20000000|0x01000000|0x001D0000|1,
// which is 0xE11D0001.
TEST(KeyMapTest, ComposesKeyboardMessageLParam)
{
    struct Case {
        const char* name;
        MappedKey key;
        bool press;
        bool was_down;
        bool alt;
        DWORD expected;
    };
    const Case cases[] = {
        { "first press", { 'A', 0x1E, false }, true, false, false, 0x001E0001 },
        { "repeat", { 'A', 0x1E, false }, true, true, false, 0x401E0001 },
        { "release", { 'A', 0x1E, false }, false, true, false, 0xC01E0001 },
        { "Alt+F4 press", { VK_F4, 0x3E, false }, true, false, true, 0x203E0001 },
        { "extended release with Alt", { VK_RCONTROL, 0x1D, true }, false, true, true, 0xE11D0001 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DWORD(platform::user::key_lparam(c.key, c.press, c.was_down, c.alt)), c.expected);
    }
}

// Side-specific Shift, Control and Alt collapse to VK_SHIFT, VK_CONTROL and VK_MENU. Any other
// key, such as 'A', comes back unchanged.
TEST(KeyMapTest, GenericFormsOfLeftAndRightModifiers)
{
    EXPECT_EQ(platform::user::generic_virtual_key(VK_RSHIFT), VK_SHIFT);
    EXPECT_EQ(platform::user::generic_virtual_key(VK_LCONTROL), VK_CONTROL);
    EXPECT_EQ(platform::user::generic_virtual_key(VK_RMENU), VK_MENU);
    EXPECT_EQ(platform::user::generic_virtual_key('A'), 'A');
}

} // namespace

} // namespace key_map_test
} // namespace
