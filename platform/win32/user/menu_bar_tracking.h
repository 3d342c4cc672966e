#pragma once

// The menu loop on a window's menu bar, and what DefWindowProc does to start it: a click on the
// bar, F10, Alt pressed and released alone, Alt with a letter (all through WM_SYSCOMMAND with
// SC_MOUSEMENU or SC_KEYMENU), Alt+Space for the window menu.

#include "platform/win32/user/menus.h"

namespace platform::user {

/// SC_MOUSEMENU: the loop with the item under a screen point open, following the pointer.
void track_menu_bar_with_mouse(HWND window, POINT screen);
/// SC_KEYMENU with a character: 0 selects the first item and waits for keys; a letter opens the
/// item it is the mnemonic of (or chooses a command item); no such item beeps.
void track_menu_bar_with_key(HWND window, char key);
/// Alt+Space: the window menu below the caption's left end; a choice is posted as WM_SYSCOMMAND.
void track_system_menu(HWND window);

/// DefWindowProc's share of the menu bar: the keys that start the loop, the press on HTMENU and
/// WM_SYSCOMMAND SC_KEYMENU/SC_MOUSEMENU. True when the message was handled, with its result.
bool menu_bar_default_proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

/// Forgets what the layer keeps for a window's menus (its window menu) when it is destroyed.
void forget_window_menus(HWND window);

} // namespace platform::user
