#pragma once

// A horizontal bar of flat text buttons in one owner-drawn button window. The buttons come from
// the caption ("|"-separated, a leading "<b>" makes one bold); each posts its command id or opens
// a drop-down menu. The owner sets the per-button fields right after creation.

#include <array>

#include "framework/base/x_font.h"
#include "framework/controls/captured_press.h"
#include "framework/controls/hook_button.h"
#include "platform/mfc/mfc.h"

class CButtonBar : public HookButton {
    DECLARE_DYNAMIC(CButtonBar)

public:
    static constexpr int kMaxButtons = 20;
    /// The images of the arrow list.
    enum ArrowImage { ARROW_UP = 0, ARROW_DOWN = 1, ARROW_DOWN_BUTTON = 2 };
    /// m_nAlignment: the buttons pushed to the right edge.
    static constexpr int kAlignRight = 2;

    CButtonBar();
    CButtonBar(const CButtonBar&) = delete;
    CButtonBar& operator=(const CButtonBar&) = delete;

    /// Takes the buttons from a non-empty window text (at most kMaxButtons parts) and clears the
    /// text, so that later calls keep them.
    void ParseCaption();
    /// The first button whose rectangle holds the point, -1 for none.
    int HitTest(CPoint point) const;

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

    COLORREF m_crBackground;
    COLORREF m_crSeparator;
    COLORREF m_crPressedFrame;
    COLORREF m_crText;
    COLORREF m_crHighlight;
    COLORREF m_crHighlightText;
    COLORREF m_crDisabledText;
    /// Deletes the object in PostNcDestroy; set for heap objects made by the dialog conversion.
    BOOL m_bAutoDelete = FALSE;
    std::array<CRect, kMaxButtons> m_rcButtons {};
    std::array<CString, kMaxButtons> m_strTexts {};
    std::array<BOOL, kMaxButtons> m_bBold {};
    /// Menu resource opened as a drop-down; 0 none.
    std::array<UINT, kMaxButtons> m_nMenuIds {};
    /// Posted as WM_COMMAND on a click; 0 none.
    std::array<UINT, kMaxButtons> m_nCommandIds {};
    std::array<BOOL, kMaxButtons> m_bDisabled {};
    /// Drawn permanently pressed, with the down button's arrow.
    std::array<BOOL, kMaxButtons> m_bDown {};
    int m_nButtonCount = 0;
    CapturedPress m_Press;
    BOOL m_bLayoutDirty = TRUE;
    /// Commands go to, and menus are owned by, the parent frame instead of the parent.
    BOOL m_bUseParentFrame = FALSE;
    /// Drop-downs open upward from the button's top edge.
    BOOL m_bMenusUpward = FALSE;
    /// 0 from the left edge, kAlignRight pushed to the right.
    int m_nAlignment = 0;
    CImageList m_ArrowImages;

protected:
    void PostNcDestroy() override;

    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnCaptureChanged(CWnd* pWnd);
    afx_msg void OnCancelMode();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    /// The buttons counted so far, never above the capacity.
    int Count() const;
    void RecalcLayout(CDC* pDC, const CRect& rcClient);
    /// Where commands go and who owns the menus: the parent frame when asked and present, else
    /// the parent.
    CWnd* CommandTarget() const;
    /// Tracks the button's menu; the bar is idle again afterwards.
    void TrackMenu(int nButton);
    void Repaint();

    CXFont m_Font;
    CXFont m_BoldFont;
};
