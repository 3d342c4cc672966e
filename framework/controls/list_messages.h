#pragma once

// Messages the framework's list controls post: to their parent about selection changes, and to
// themselves to fit their columns after the window changed size.

#include "platform/mfc/mfc.h"

/// An item's selected state changed: wParam the item when it became selected, -1 when it lost the
/// selection; lParam the control id.
inline constexpr UINT UM_LISTSELCHANGE = WM_USER + 102;
/// An item change touched the state (selection, focus, check box): wParam the item, lParam the
/// control id.
inline constexpr UINT UM_LISTSTATECHANGE = WM_USER + 103;
/// Posted by a list to itself after its window rectangle changed: wParam the client width,
/// lParam the client height.
inline constexpr UINT UM_LISTRELAYOUT = WM_USER + 104;
