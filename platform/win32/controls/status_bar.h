#pragma once

// "msctls_statusbar32": a row of parts along the bottom of its parent, each with a text. Part
// widths are right edges in client coordinates; -1 reaches the right end.

#include "platform/win32/controls/common_controls.h"

// Styles
inline constexpr DWORD SBARS_SIZEGRIP = 0x0100;
inline constexpr DWORD SBARS_TOOLTIPS = 0x0800;
inline constexpr DWORD SBT_TOOLTIPS = SBARS_TOOLTIPS;

// Messages
inline constexpr UINT SB_SETTEXTA = WM_USER + 1;
inline constexpr UINT SB_SETTEXT = SB_SETTEXTA;
/// Returns MAKELONG(length, drawing type); an SBT_OWNERDRAW part returns its data instead.
inline constexpr UINT SB_GETTEXTA = WM_USER + 2;
inline constexpr UINT SB_GETTEXT = SB_GETTEXTA;
/// Returns MAKELONG(length, drawing type).
inline constexpr UINT SB_GETTEXTLENGTHA = WM_USER + 3;
inline constexpr UINT SB_GETTEXTLENGTH = SB_GETTEXTLENGTHA;
inline constexpr UINT SB_SETPARTS = WM_USER + 4;
inline constexpr UINT SB_GETPARTS = WM_USER + 6;
inline constexpr UINT SB_GETBORDERS = WM_USER + 7;
inline constexpr UINT SB_SETMINHEIGHT = WM_USER + 8;
inline constexpr UINT SB_SIMPLE = WM_USER + 9;
inline constexpr UINT SB_GETRECT = WM_USER + 10;
inline constexpr UINT SB_ISSIMPLE = WM_USER + 14;

// Drawing types, ORed into SB_SETTEXT's wParam. With SBT_OWNERDRAW, lParam is data for the
// parent's WM_DRAWITEM (itemData), with itemID the part.
inline constexpr UINT SBT_OWNERDRAW = 0x1000;
inline constexpr UINT SBT_NOBORDERS = 0x0100;
inline constexpr UINT SBT_POPOUT = 0x0200;
inline constexpr UINT SBT_RTLREADING = 0x0400;
inline constexpr UINT SBT_NOTABPARSING = 0x0800;

/// The part index that means the simple (single-part) mode in SB_SETTEXT.
inline constexpr UINT SB_SIMPLEID = 0x00FF;

namespace platform::controls {

/// The window procedure of "msctls_statusbar32".
LRESULT status_bar_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace platform::controls
