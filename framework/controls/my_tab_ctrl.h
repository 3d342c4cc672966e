#pragma once

// The horizontal tab strip of pages and property sheets: up to 30 tabs whose texts are the window
// text split at "|", drawn as classic tabs on a base line or as flat filled tabs. A click makes the
// tab current, then the standard BN_CLICKED tells the parent, which reads m_nCurTab.

#include <array>

#include "framework/controls/hook_button.h"
#include "platform/mfc/mfc.h"

class CMyTabCtrl : public HookButton {
    DECLARE_DYNAMIC(CMyTabCtrl)

public:
    CMyTabCtrl();
    ~CMyTabCtrl() override = default;

    static constexpr int MAX_TABS = 30;
    /// m_nLayoutFlags: the tabs are laid out from the right edge leftwards.
    static constexpr int TAB_LAYOUT_RIGHT = 2;
    /// m_nLayoutFlags: the tabs sit on the bottom edge, else on the top edge.
    static constexpr int TAB_LAYOUT_BOTTOM = 8;

    /// The index of the first laid-out tab whose rectangle holds the point; -1 for none and while
    /// the layout waits for the next draw.
    int HitTest(CPoint point) const;

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

    /// Filled tabs in one colour each instead of classic tabs; no base line and no start indent.
    BOOL m_bFlatStyle = FALSE;
    /// Set by the layout from TAB_LAYOUT_RIGHT.
    BOOL m_bRightAligned = FALSE;
    /// The tab under the pointer is remembered and, in the flat style, highlighted.
    BOOL m_bHoverTracking = FALSE;
    int m_nLayoutFlags = TAB_LAYOUT_BOTTOM;
    /// Classic: second colour of the tab gradients and fill of the current tab; flat: fill of the
    /// current and the hover tab. 0 = none.
    COLORREF m_crActive = 0;
    /// Text on the active colour (classic) or of flat tabs without own colour; 0 = none (classic).
    COLORREF m_crActiveText = 0;
    COLORREF m_crInactiveFill;
    COLORREF m_crInactiveText;
    COLORREF m_crBackground;
    COLORREF m_crCurrentText;
    COLORREF m_crSeparator;
    COLORREF m_crBaseLine;
    /// Deletes the object once its window is gone.
    BOOL m_bAutoDelete = FALSE;
    /// Tenths of a point.
    int m_nFontSize = 90;
    HCURSOR m_hHandCursor = nullptr;
    /// The texts are split and the tabs placed again at the next draw; set by every WM_SIZE.
    BOOL m_bLayoutDirty = TRUE;
    int m_nCurTab = 0;
    int m_nHoverTab = -1;
    std::array<CString, MAX_TABS> m_strTabs;
    /// Empty for a disabled tab.
    std::array<CRect, MAX_TABS> m_rcTabs;
    /// A tab's own colour; 0 = none.
    std::array<COLORREF, MAX_TABS> m_crTabs {};
    std::array<BOOL, MAX_TABS> m_bTabEnabled;
    int m_nTabCount = 0;

protected:
    void PostNcDestroy() override;
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnCaptureChanged(CWnd* pWnd);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    void Layout(CDC* pDC, const CRect& rcClient);
    void DrawClassic(CDC* pDC, const CRect& rcClient, CFont& normal, CFont& bold);
    void DrawFlat(CDC* pDC, CFont& normal);
    /// The tab count that every loop stays below.
    int UsedTabs() const;
    /// Puts back the tab that was current before a press whose end the parent never hears of.
    void RevertPress();

    /// The current tab before the press in progress; -1 while no press is in progress.
    int m_nTabBeforePress = -1;
};
