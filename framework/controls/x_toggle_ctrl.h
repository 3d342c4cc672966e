#pragma once

// An on/off switch with a label. Its state is its window text: "true" (any letter case) is on,
// anything else off. A click on the switch's right half turns it on, on the left half off, and a
// drag follows the pointer across the middle; the parent hears of it through BN_CLICKED.

#include "framework/controls/hook_button.h"
#include "platform/mfc/mfc.h"

class XToggleCtrl : public HookButton {
    DECLARE_DYNAMIC(XToggleCtrl)

public:
    XToggleCtrl();
    ~XToggleCtrl() override = default;

    /// Subclasses the item and registers it with the hover hook. A caption "on|off" gives the two
    /// labels, any other non-empty caption is both; the window text then becomes "false". FALSE
    /// when the subclassing fails.
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
    /// Whether the window text is "true" in any letter case.
    BOOL IsOn() const;

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

    COLORREF m_crBackground = RGB(255, 255, 255);
    COLORREF m_crText = RGB(0x28, 0x28, 0x28);
    /// Fill and frame of the switch when on.
    COLORREF m_crOn = RGB(0x28, 0xA7, 0x45);
    /// Frame of the switch and the knob when off; 0 draws no knob then.
    COLORREF m_crOff = RGB(0x8C, 0x8C, 0x8C);
    COLORREF m_crDisabled = RGB(0xDC, 0xDC, 0xDC);
    /// Tenths of a point.
    int m_nFontSize = 90;
    CString m_strOnLabel;
    CString m_strOffLabel;
    /// Deletes the object once its window is gone.
    BYTE m_bAutoDelete = FALSE;
    /// The left button went down on the switch.
    BYTE m_bTracking = FALSE;
    HCURSOR m_hHandCursor = nullptr;
    /// Where the last draw put the switch, for hit-testing.
    CRect m_rcSwitch;

protected:
    void PostNcDestroy() override;
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    /// Sets the hand cursor over the switch; TRUE there.
    BOOL PointOnSwitch(CPoint point) const;
    /// On when the point lies right of the switch's middle; the text changes only with the state.
    void FollowPoint(CPoint point);
};
