/*
 * Bit values for menu items: the MF_* flags that MENU templates store, and the MFT_* types and
 * MFS_* states of MENUEX templates, many of which alias the MF_* bit with the same meaning.
 */
#pragma once

// Menu item flags of MENU templates (MF_*) and the types and states of MENUEX templates
// (MFT_*, MFS_*), shared by the resource compiler and the menu code.

#include "platform/win32/base/types.h"

// The zero values name the absence of a bit (string, enabled, unchecked), so `flags & MF_STRING`
// is always false; test for the opposing bit instead, such as MF_BITMAP or MF_GRAYED.
inline constexpr UINT MF_STRING = 0x0000;
inline constexpr UINT MF_ENABLED = 0x0000;
inline constexpr UINT MF_UNCHECKED = 0x0000;
inline constexpr UINT MF_GRAYED = 0x0001;
inline constexpr UINT MF_DISABLED = 0x0002;
inline constexpr UINT MF_BITMAP = 0x0004;
inline constexpr UINT MF_CHECKED = 0x0008;
inline constexpr UINT MF_POPUP = 0x0010;
inline constexpr UINT MF_MENUBARBREAK = 0x0020;
inline constexpr UINT MF_MENUBREAK = 0x0040;
inline constexpr UINT MF_END = 0x0080;
inline constexpr UINT MF_OWNERDRAW = 0x0100;
inline constexpr UINT MF_SEPARATOR = 0x0800;
inline constexpr UINT MF_HELP = 0x4000;
// Same bit as MF_HELP.
inline constexpr UINT MF_RIGHTJUSTIFY = 0x4000;

inline constexpr UINT MFT_STRING = MF_STRING;
inline constexpr UINT MFT_BITMAP = MF_BITMAP;
inline constexpr UINT MFT_MENUBARBREAK = MF_MENUBARBREAK;
inline constexpr UINT MFT_MENUBREAK = MF_MENUBREAK;
inline constexpr UINT MFT_OWNERDRAW = MF_OWNERDRAW;
inline constexpr UINT MFT_RADIOCHECK = 0x0200;
inline constexpr UINT MFT_SEPARATOR = MF_SEPARATOR;
inline constexpr UINT MFT_RIGHTORDER = 0x2000;
inline constexpr UINT MFT_RIGHTJUSTIFY = MF_RIGHTJUSTIFY;

// Both MF_GRAYED and MF_DISABLED (1 | 2 = 3), so MFS_DISABLED equals it and a test with either is
// true when one of the two bits is set.
inline constexpr UINT MFS_GRAYED = 0x0003;
inline constexpr UINT MFS_DISABLED = MFS_GRAYED;
inline constexpr UINT MFS_CHECKED = MF_CHECKED;
// Same value as MF_END.
inline constexpr UINT MFS_HILITE = 0x0080;
inline constexpr UINT MFS_ENABLED = MF_ENABLED;
inline constexpr UINT MFS_UNCHECKED = MF_UNCHECKED;
inline constexpr UINT MFS_UNHILITE = 0x0000;
inline constexpr UINT MFS_DEFAULT = 0x1000;
