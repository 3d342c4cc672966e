#pragma once

// Keyboard and mouse input of the rich-edit window: typing, caret and selection keys, clicks and
// drags, picture selection and resizing by its handles, the wheel and the pointer's shape. The
// window procedure hands these messages here; each handler says whether it answered the message.
// What they keep between messages lives in RichEditState's tracking fields.

#include "platform/win32/user/window.h"

namespace platform::richedit {

struct RichEditState;

/// The drag's autoscroll timer; the window procedure routes WM_TIMER with this id to
/// rich_edit_mouse.
inline constexpr UINT_PTR k_rich_edit_autoscroll_timer = 0x5245;

/// WM_CHAR: Windows-1252 bytes typed over the selection; Tab, Enter (Shift+Enter a soft break),
/// Backspace and Ctrl+Backspace (0x7F). Other control bytes are answered and insert nothing.
/// The message answers 0.
bool rich_edit_char(HWND hwnd, RichEditState& state, WPARAM wParam);
/// WM_KEYDOWN and WM_SYSKEYDOWN: caret and selection keys, Delete, the clipboard and undo
/// shortcuts. Keys it does not use (and every system key but Alt+Backspace) are left to the
/// caller. The message answers 0.
bool rich_edit_key_down(HWND hwnd, RichEditState& state, UINT message, WPARAM wParam, LPARAM lParam);
/// WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_MOUSEMOVE, WM_LBUTTONUP, WM_MOUSEWHEEL,
/// WM_CAPTURECHANGED, WM_CANCELMODE and WM_TIMER with k_rich_edit_autoscroll_timer; each answers
/// 0. The double click needs the class style CS_DBLCLKS.
bool rich_edit_mouse(HWND hwnd, RichEditState& state, UINT message, WPARAM wParam, LPARAM lParam);
/// WM_SETCURSOR: when true, the cursor is set and the message answers TRUE.
bool rich_edit_set_cursor(HWND hwnd, RichEditState& state, WPARAM wParam, LPARAM lParam);

} // namespace platform::richedit
