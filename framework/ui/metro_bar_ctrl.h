#pragma once

// The item bar of the Metro caption bar: one owner-drawn button window showing a row of command
// items (icon, short label, optional drop-down arrow) and separators, with a group of items at
// its right edge. A click on an item posts its command to the parent frame; an item with a menu
// opens it as a CMetroMenu instead. Enabled, checked and label states follow the command-update
// route (CMetroUI).
//
// Lookups by command or index never fail: a miss yields m_SpareItem, freshly reset each time, so
// that changing a command the bar does not carry has no visible effect.

#include "framework/controls/new_bitmap_x.h"
#include "framework/ui/metro_item.h"
#include "platform/mfc/mfc.h"

class CMetroBarCtrl : public CButton {
    DECLARE_DYNAMIC(CMetroBarCtrl)

public:
    /// Takes its colours from THEME_COLOR_BAR_BASE and its metrics from the dialog font.
    CMetroBarCtrl();
    ~CMetroBarCtrl() override;
    CMetroBarCtrl(const CMetroBarCtrl&) = delete;
    CMetroBarCtrl& operator=(const CMetroBarCtrl&) = delete;

    /// Subclasses the dialog control, builds the arrow and icon lists and creates the tool tip.
    BOOL Attach(UINT nControlId, CWnd* pParent);
    /// Derives every colour from the background (see the .cpp); rebuilds the icon lists when
    /// they exist.
    void SetBackColor(COLORREF crBackground);
    /// The three icon lists from the built-in icon strip for the current colours.
    void BuildImageLists();

    /// Replaces the items: one per command, with the style of the same index (0 past the end of
    /// arStyles) and without a label where arIconOnly holds 1. Then the states come from the main
    /// window's update route and the bar is laid out.
    void SetItems(const CUIntArray& arCommands, const CUIntArray& arStyles, const CUIntArray& arIconOnly);
    /// Appends an item (command 0 is a separator); -1 when it cannot be allocated.
    int AddItem(UINT nCommand, UINT nStyle, BOOL bIconOnly);
    void RemoveAllItems();
    int GetItemCount() const { return static_cast<int>(m_Items.GetSize()); }
    /// The item at the index, or the reset spare item.
    MetroItem& GetItemAt(int nIndex);
    /// The first item of the command, or the reset spare item.
    MetroItem& GetItem(UINT nCommand);

    void SetItemMenu(UINT nCommand, UINT nMenuId);
    /// Set the state and redraw when it changed.
    void EnableItem(UINT nCommand, BOOL bEnable);
    void CheckItem(UINT nCommand, BOOL bCheck);
    /// Sets the label when it differs, then lays out and redraws; a null text throws
    /// CInvalidArgException.
    void SetItemText(UINT nCommand, const char* pszText);

    /// Opens the item's drop-down under it (right-aligned for the right group) for the owner,
    /// with the item checked while the menu is open. Nothing without a menu; the menu
    /// METRO_MENU_FROM_PAGE is the current page's own (CMainChildDlg::ShowMetroItemMenu).
    void ShowItemMenu(UINT nCommand, CWnd* pOwner);
    /// Runs a CMetroUI through every command item: the bar's own route first, then the target's;
    /// items without an update handler keep their state.
    void UpdateCommandUI(CWnd* pTarget);

    /// Measures and places the items; returns the right end of the left items and the height.
    CSize RecalcLayout();
    /// The last layout's size, or 0 x the preferred height before the first.
    CSize GetPreferredSize();
    /// One tool per item with a tip text: the part before "\n" for labelled items, the part after
    /// it for icon-only ones.
    void UpdateToolTips();
    /// The enabled command item under the point; -1 for none.
    int HitTest(CPoint point);

    BOOL PreTranslateMessage(MSG* pMsg) override;
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

    int m_nIconWidth;
    int m_nIconHeight;
    /// Label size in tenths of a point.
    int m_nFontSize = 90;
    /// Margins inside an item, around its icon and label, and between the two.
    int m_nPadX = 0;
    int m_nPadY = 0;
    int m_nInsetX = 0;
    int m_nInsetY = 0;
    int m_nIconGap = 0;
    BOOL m_bShowText = TRUE;
    /// Icons on the background, on the hot colour, and in the grey text colour.
    CNewImageList m_ImageList;
    CNewImageList m_ImageListHot;
    CImageList m_ImageListDisabled;
    CImageList m_ArrowImages;
    COLORREF m_crHot = 0;
    COLORREF m_crBack = 0;
    COLORREF m_crText = 0;
    COLORREF m_crGrayText = 0;
    COLORREF m_crSeparator = 0;
    COLORREF m_crFrame = 0;
    /// Width of the left items and the item height after the last layout; width 0: not measured.
    CSize m_szLayout;
    int m_nHotItem = -1;
    int m_nPressedItem = -1;
    BOOL m_bCapture = FALSE;
    /// Owned MetroItem pointers.
    CPtrArray m_Items;
    MetroItem m_SpareItem;
    /// The command whose menu was closed by a press on its item, until the button is released:
    /// the click that closed the menu must not open it again.
    UINT m_nMenuCommand = 0;
    CToolTipCtrl m_ToolTip;

protected:
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnCaptureChanged(CWnd* pWnd);
    DECLARE_MESSAGE_MAP()

private:
    void BuildArrowImages();
    void DrawOneItem(CDC* pDC, int nIndex, MetroItem& item);
    /// Opens the item's menu: the page bar lets the main window do it through TBN_DROPDOWN.
    void OpenItemMenu(const MetroItem& item);
    void Repaint();
};
