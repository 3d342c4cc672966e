#pragma once

#include "platform/mfc/mfc.h"

/// The lists' context menu in the flat look: sub-menu 0 of the menu resource at a small font with
/// 16-pixel icons. With bUpdateUI the target's update handlers set the item states first (a frame
/// target updates its menus itself).
void TrackListContextMenu(UINT nMenuId, CPoint ptScreen, CWnd* pTarget, BOOL bUpdateUI);
