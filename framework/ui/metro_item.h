#pragma once

// One item of a Metro bar (CMetroBarCtrl) and the style word that a page gives each of its bar
// items. The bar owns its items; the page's drawing and menu hooks receive them read-only.

#include "platform/mfc/mfc.h"

/// Bits of an item's style word.
enum MetroItemStyle : UINT {
    /// The alignment: METRO_ALIGN_RIGHT puts the item into the group at the bar's right edge.
    METRO_STYLE_ALIGN_MASK = 0xF,
    /// The page draws the icon itself (CMainChildDlg::DrawMetroItem).
    METRO_STYLE_PAGE_ICON = 0x200,
    /// An arrow beside the label marks the drop-down menu.
    METRO_STYLE_DROP_ARROW = 0x400,
    /// No icon even when the command has an image.
    METRO_STYLE_NO_ICON = 0x800
};

/// Alignment values of METRO_STYLE_ALIGN_MASK; every value but METRO_ALIGN_RIGHT is left.
inline constexpr int METRO_ALIGN_RIGHT = 2;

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
    /// The style's METRO_STYLE_ALIGN_MASK bits.
    int nAlign = 0;
    BOOL bOwnerDrawIcon = FALSE;
    BOOL bDropArrow = FALSE;
    BOOL bVisible = TRUE;

    /// Back to a separator with no image, menu or label, enabled, unchecked and visible.
    void Reset() { *this = MetroItem(); }
};
