#pragma once

// One item of a Metro bar (CMetroBarCtrl), made from a command and the style word that a page gives
// each of its bar items (PAGE_ITEM_* of framework/ui/main_child_dlg.h). The bar owns its items; the
// page's drawing and menu hooks receive them.

#include "platform/mfc/mfc.h"

/// The menu id of an item whose drop-down the current page shows itself
/// (CMainChildDlg::ShowMetroItemMenu).
inline constexpr UINT METRO_MENU_FROM_PAGE = 0xFFFE;

/// A command or a separator (command 0) of a Metro bar.
struct MetroItem {
    BOOL bCommand = FALSE;
    /// Image in the icon strip; -1 none.
    int nImage = -1;
    UINT nCommand = 0;
    /// Menu resource of the drop-down; 0 none, METRO_MENU_FROM_PAGE the page's own.
    UINT nMenu = 0;
    CString strLabel;
    BOOL bEnabled = TRUE;
    BOOL bChecked = FALSE;
    /// In the bar's client coordinates, as the last layout placed it.
    CRect rcItem;
    int nWidth = 0;
    /// The style's PAGE_ITEM_ALIGN_MASK bits.
    int nAlign = 0;
    BOOL bOwnerDrawIcon = FALSE;
    BOOL bDropArrow = FALSE;
    BOOL bVisible = TRUE;

    /// Back to a separator with no image, menu or label, enabled, unchecked and visible.
    void Reset() { *this = MetroItem(); }
};
