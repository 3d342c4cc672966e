#pragma once

// The command-group panel of the left bar: one owner-drawn button showing the groups of a menu
// resource, one coloured, framed group per sub-menu with its header above, whose entries post
// their commands to the panel's parent when clicked and follow the update handlers
// (CGroupBtCmdUI). In the compact look, which the left bar switches on when the panel does not
// fit, entries and headers are lower and the icons smaller.
//
// Markers in an entry's text shape it and are not shown: "<b>" bold, "<red>" and "<green>" a text
// colour.

#include "framework/controls/new_bitmap_x.h"
#include "platform/mfc/mfc.h"

class CNewDialogBar;

/// A header (command 0) or a command entry of the panel.
struct GroupItem {
    CString strText;
    UINT nCommand = 0;
    /// Image in the panel's lists; -1 none.
    int nImage = -1;
    /// The group's colour, 1 to 7; -1 for a header.
    int nColor = -1;
    /// In the panel's client coordinates, as the last layout placed it.
    CRect rcItem;
    BOOL bEnabled = TRUE;
};

class CGroupCtrl2 : public CButton {
    DECLARE_DYNAMIC(CGroupCtrl2)

public:
    CGroupCtrl2();
    ~CGroupCtrl2() override;
    CGroupCtrl2(const CGroupCtrl2&) = delete;
    CGroupCtrl2& operator=(const CGroupCtrl2&) = delete;

    /// Rebuilds the entries from the sub-menus of a menu resource, takes the bar's background,
    /// and gives the panel the height of its content at its place. A missing menu leaves the
    /// panel empty.
    void LoadGroups(UINT nMenuId, CNewDialogBar* pBar);
    void RemoveAllItems();
    /// The height that shows every entry in the normal look, with the margins.
    int GetContentHeight() const;
    /// While m_bUpdateUI is set, lets the target's update handlers enable the command entries;
    /// redraws when one changed. Entries without a handler keep their state.
    void UpdateCommandUI(CCmdTarget* pTarget);
    /// The command entry under the point; -1 for a header or nothing.
    int HitTest(CPoint point);
    int GetItemCount() const { return static_cast<int>(m_Items.GetSize()); }
    /// Null for an index outside the entries.
    GroupItem* GetItem(int nIndex) const;

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

    /// Tenths of a point.
    int m_nFontSize = 90;
    CNewImageList m_ImageList;
    CNewImageList m_ImageListSmall;
    int m_nItemHeight;
    int m_nHeaderHeight;
    int m_nCompactItemHeight;
    int m_nCompactHeaderHeight;
    BOOL m_bCompact = FALSE;
    BOOL m_bUpdateUI = TRUE;
    /// Owned GroupItem pointers.
    CPtrArray m_Items;
    COLORREF m_crBack;
    COLORREF m_crFrame;
    COLORREF m_crText;
    COLORREF m_crGrayText;
    COLORREF m_crHeaderText;
    COLORREF m_crHot;
    COLORREF m_crHotText;
    int m_nPenWidth = 1;
    int m_nHotItem = -1;

protected:
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    void BuildImageLists();
    /// Places the entries from the top for the current look.
    void LayoutItems();
    void DrawGroupBoxes(CDC* pDC, const CRect& rcClient);
    void DrawEntry(CDC* pDC, int nIndex, const GroupItem& item);
    /// Makes the point's entry hot and shows the change at once.
    void TrackHot(CPoint point);
};
