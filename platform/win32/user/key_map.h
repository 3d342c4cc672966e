#pragma once

// How a host's key (an X keysym and a hardware key code) becomes a virtual key and the lParam of
// the keyboard messages.

#include <cstdint>

#include "platform/win32/base/types.h"

namespace platform::user {

/// A key as the keyboard messages name it.
struct MappedKey {
    /// The specific virtual key: VK_LSHIFT rather than VK_SHIFT. 0 when the key has none.
    BYTE vk = 0;
    BYTE scan_code = 0;
    /// Keys of the enhanced keyboard that share a scan code with a keypad or left-hand key.
    bool extended = false;
};

/// Letters and digits come from the key's unshifted symbol in the active layout (or, for layouts
/// without Latin letters, from the key's position); keypad keys from the symbol as typed, since
/// Num Lock decides between digits and navigation; everything else by table.
MappedKey map_key(std::uint32_t keysym, std::uint32_t unshifted_keysym, std::uint32_t key_code);

/// VK_LSHIFT/VK_RSHIFT -> VK_SHIFT and so on: the form WM_KEYDOWN carries.
BYTE generic_virtual_key(BYTE vk);

/// The lParam of WM_KEYDOWN/UP and WM_SYSKEYDOWN/UP: repeat count 1, scan code, extended flag,
/// context code (Alt down), previous state and transition.
LPARAM key_lparam(const MappedKey& key, bool press, bool was_down, bool alt_down);

/// The Windows-1252 byte of a keysym that names a Latin-1 character; 0 when it names none.
char latin1_character(std::uint32_t keysym);

} // namespace platform::user
