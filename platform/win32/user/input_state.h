#pragma once

// What the parts of input tell each other: what the host said about a key event (picked up again
// when its message is retrieved and translated), and windows going away.

#include <optional>
#include <string>

#include "platform/win32/user/messages.h"

namespace platform::user {

/// The lock keys' toggles as the host reported them with a key event.
struct LockToggles {
    bool caps = false;
    bool num = false;
    bool scroll = false;
};

/// Remembers, for a queued key message, the lock toggles before it and the Windows-1252
/// characters it typed.
void attach_key_details(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LockToggles locks, std::string text);

/// A window is going: the caret it holds goes with it (without drawing), and a press on it no
/// longer starts a double click.
void forget_caret_window(HWND hwnd);
void forget_double_click_window(HWND hwnd);

/// DefWindowProc's share of WM_SYSTIMER: the caret's blink timer inverts it.
void blink_caret(HWND hwnd, UINT_PTR timer);
/// Whether the caret blinks: on or off, or nullopt for the default, which is to blink unless the
/// host runs on a virtual clock.
void set_caret_blinking(std::optional<bool> blink);

} // namespace platform::user
