#pragma once

// A vertically scrolling container that stacks up to kMaxGroupPanels group panels, each as high
// as its items need, and relays a chosen item to the parent as a posted WM_COMMAND. The owner
// writes the panel pointers and the count; the panels stay the owner's.

#include "framework/controls/group_panel.h"
#include "platform/mfc/mfc.h"

/// wParam a panel index: collapses or expands the panel and lays the list out again.
inline constexpr UINT UM_GROUPTOGGLE = WM_USER + 10;
/// wParam a panel index, lParam an item index: the item was chosen.
inline constexpr UINT UM_GROUPCOMMAND = WM_USER + 11;

class CNewGroupList : public CButton {
    DECLARE_DYNAMIC(CNewGroupList)

public:
    static constexpr int kMaxGroupPanels = 20;

    CNewGroupList();
    ~CNewGroupList() override = default;

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    /// Places every panel below the previous one and fits the scroll range to them.
    void Layout();
    /// The panel count within 0..kMaxGroupPanels.
    int GetPanelCount() const;

    int m_nMarginX;
    int m_nGapY;
    GroupPanel* m_pPanels[kMaxGroupPanels] = {};
    /// Where the last layout put each panel, in client coordinates.
    CRect m_rcPanels[kMaxGroupPanels];
    /// Clamped to kMaxGroupPanels wherever it is read.
    int m_nPanelCount = 0;
    BYTE m_bRelayout = TRUE;
    int m_nScrollPos = 0;
    int m_nScrollMax = 0;
    COLORREF m_crBackground;
    /// TRUE: an item posts its own command; FALSE: the list's control id.
    BYTE m_bCommandMode = TRUE;
    /// Deletes the object once its window is gone; the dialog conversion sets it.
    BYTE m_bAutoDelete = FALSE;

protected:
    void PostNcDestroy() override;
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg LRESULT OnGroupToggle(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGroupCommand(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    /// The panel at the index, or null outside the panels.
    GroupPanel* PanelAt(WPARAM nIndex) const;
    /// Moves to the position within 0..m_nScrollMax, with the scroll bar and every panel.
    void ScrollTo(int nPos);
};
