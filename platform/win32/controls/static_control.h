#pragma once

// The "Static" class: text with alignment and "&" mnemonics, frames and rectangles, bitmaps and
// owner-drawn statics. The type is style AND SS_TYPEMASK, read whenever the static paints.
// Without SS_NOTIFY a static is transparent to the mouse.

#include "platform/win32/user/image_resources.h"
#include "platform/win32/user/messages.h"

// Messages
inline constexpr UINT STM_SETICON = 0x0170;
inline constexpr UINT STM_GETICON = 0x0171;
/// STM_SETIMAGE: wParam IMAGE_BITMAP, lParam the bitmap; returns the previous one, which the
/// caller owns from then on. STM_GETIMAGE: wParam IMAGE_BITMAP; returns the current one.
inline constexpr UINT STM_SETIMAGE = 0x0172;
inline constexpr UINT STM_GETIMAGE = 0x0173;

// Notification codes (SS_NOTIFY)
inline constexpr WORD STN_CLICKED = 0;
inline constexpr WORD STN_DBLCLK = 1;
inline constexpr WORD STN_ENABLE = 2;
inline constexpr WORD STN_DISABLE = 3;

namespace platform::controls {

/// The window procedure of "Static".
LRESULT static_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace platform::controls
