#pragma once

// Messages the framework's lists post to the window they stand on, and to themselves.

#include "framework/controls/control_messages.h"
#include "platform/mfc/mfc.h"

/// Posted to the parent when a row gains or loses the selection: wParam the row, or -1 when the
/// row lost it (lists that report the row in both cases say so); lParam the control id.
inline constexpr UINT UM_LISTSELCHANGE = WM_USER + 102;
/// Posted to the parent after any state change of a row: wParam as UM_LISTSELCHANGE, lParam the
/// control id.
inline constexpr UINT UM_LISTSTATECHANGE = WM_USER + 103;
/// Posted by a list to itself after its window rectangle changed: wParam the client width, lParam
/// the client height. It shares its number with UM_PAINTPARENTBG, which lists never receive.
inline constexpr UINT UM_LISTRELAYOUT = UM_PAINTPARENTBG;
/// Posted to the parent for a right click when the list's menu is left to it: wParam the control
/// id, lParam the cursor's screen x in the low word and y in the high word.
inline constexpr UINT UM_LISTCONTEXTMENU = WM_USER + 105;

/// The menu id that hands the context menu to the parent through UM_LISTCONTEXTMENU.
inline constexpr UINT LIST_MENU_FROM_PARENT = 0xFFFE;
