#pragma once

// The "Button" class: push and default push buttons, check boxes, 3-state boxes, radio buttons
// (each also in its automatic form), group boxes and owner-drawn buttons. The type is the style's
// low four bits, read whenever the button paints or takes input.

#include "platform/win32/user/messages.h"

// Messages
inline constexpr UINT BM_GETCHECK = 0x00F0;
inline constexpr UINT BM_SETCHECK = 0x00F1;
inline constexpr UINT BM_GETSTATE = 0x00F2;
inline constexpr UINT BM_SETSTATE = 0x00F3;
/// wParam: the new low word of the style; lParam TRUE repaints.
inline constexpr UINT BM_SETSTYLE = 0x00F4;
inline constexpr UINT BM_CLICK = 0x00F5;
inline constexpr UINT BM_GETIMAGE = 0x00F6;
inline constexpr UINT BM_SETIMAGE = 0x00F7;
inline constexpr UINT BM_SETDONTCLICK = 0x00F8;

// Check and push states (BM_GETCHECK, BM_SETCHECK, BM_GETSTATE)
inline constexpr UINT BST_UNCHECKED = 0x0000;
inline constexpr UINT BST_CHECKED = 0x0001;
inline constexpr UINT BST_INDETERMINATE = 0x0002;
inline constexpr UINT BST_PUSHED = 0x0004;
inline constexpr UINT BST_FOCUS = 0x0008;

// Notification codes (HIWORD of WM_COMMAND's wParam; lParam is the button)
inline constexpr WORD BN_CLICKED = 0;
inline constexpr WORD BN_PAINT = 1;
inline constexpr WORD BN_HILITE = 2;
inline constexpr WORD BN_PUSHED = BN_HILITE;
inline constexpr WORD BN_UNHILITE = 3;
inline constexpr WORD BN_UNPUSHED = BN_UNHILITE;
inline constexpr WORD BN_DISABLE = 4;
inline constexpr WORD BN_DOUBLECLICKED = 5;
inline constexpr WORD BN_DBLCLK = BN_DOUBLECLICKED;
inline constexpr WORD BN_SETFOCUS = 6;
inline constexpr WORD BN_KILLFOCUS = 7;

namespace platform::controls {

/// The window procedure of "Button".
LRESULT button_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace platform::controls
