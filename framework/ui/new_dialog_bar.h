#pragma once

// The framework's left bar of the main window: a dialog bar that paints a themed background with
// a top band, a bottom band and rounded regions, shows the logo near its bottom edge as a link to
// the home page, converts its dialog items into framework controls, and turns the item whose
// caption starts with "<group>" into the command-group panel (CGroupCtrl2), filled from a menu
// resource per page.
//
// Marker items of the template shape the background and are hidden: IDC_CONTENT_PANEL and
// IDC_LEFT_BAR_REGION give regions, IDC_LEFT_BAR_TOP_BAND the lower edge of the top band.

#include "framework/base/rect_array.h"
#include "framework/controls/new_bitmap_x.h"
#include "framework/ui/group_ctrl2.h"
#include "platform/mfc/mfc.h"

class CNewDialogBar : public CDialogBar {
    DECLARE_DYNAMIC(CNewDialogBar)

public:
    CNewDialogBar();

    /// Stores the menu id and, when the panel exists, fills and redraws the panel: TRUE. FALSE,
    /// with only the id stored, without a panel.
    BOOL SetGroupMenu(UINT nMenuId);
    /// Paints the background within the clip (bar client coordinates); an empty clip paints all.
    virtual void DrawBackground(CDC* pDC, RECT rcClip);
    /// The main frame calls it after a language change; the bar itself has nothing to redo.
    virtual void OnLanguageChanged();

    /// The bar's controls follow the target's update route; those without a handler stay enabled.
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

    /// Background while the bar has regions.
    COLORREF m_crRegionBack;
    COLORREF m_crBottomBand;
    COLORREF m_crTopBand;
    /// Background without regions, and the regions' fill.
    COLORREF m_crBack;
    /// Lines and region frames.
    COLORREF m_crLine;
    /// The marker items' rectangles in bar client coordinates.
    CRectArray m_Regions;
    /// Id of the "<group>" item; 0 when the template has none.
    int m_nGroupItemId = 0;
    UINT m_nGroupMenu = 0;
    /// Where the logo was drawn last; empty until then.
    CRect m_rcLogo;
    HCURSOR m_hHandCursor;
    BOOL m_bBottomBand = TRUE;
    BOOL m_bRightLine = TRUE;
    /// Height of the top band; 0 draws none.
    int m_nTopBand = 0;
    int m_nBottomMargin;
    /// 0 left, 2 right, any other value centred.
    int m_nLogoAlign = 1;
    CRect m_rcGroup;
    CGroupCtrl2 m_wndGroups;
    /// Loaded at the first paint, deleted with the window.
    CNewBitmapX m_Logo;

protected:
    afx_msg LRESULT OnInitDialog(WPARAM wParam, LPARAM lParam);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnDestroy();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    /// A control's request to paint the background under it; lParam is its RECT, null for
    /// nothing (the same number is a list's private relayout message).
    afx_msg LRESULT OnPaintParentBackground(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    /// Walks the template's items: the group item, the region markers and the top-band marker.
    void FindMarkerItems();
    /// Hands the items to the control conversion with the bar's colours and font.
    void ConvertItems();
    void DrawLogo(CDC* pDC, const CRect& rcClient);
};
