#pragma once

// A tool strip of square image buttons in one owner-drawn button window: command buttons that
// post their id to the parent, menu buttons with a drop-down, gaps with separator lines, tool tips
// from the command strings, and enabled and checked states from the command-UI route.

#include <array>
#include <span>

#include "framework/controls/captured_press.h"
#include "framework/controls/new_bitmap_x.h"
#include "platform/mfc/mfc.h"

class CMyImageButton : public CButton {
    DECLARE_DYNAMIC(CMyImageButton)

public:
    static constexpr int kMaxSlots = 30;
    /// How many ids SetButtons takes.
    static constexpr int kMaxButtonIds = 13;

    CMyImageButton();
    CMyImageButton(const CMyImageButton&) = delete;
    CMyImageButton& operator=(const CMyImageButton&) = delete;

    /// The strip, scaled to the image size as its height, and the disabled strip; without a
    /// disabled bitmap the strip embossed in grey stands in. A strip that cannot be loaded leaves
    /// the bar without images.
    void LoadImages(UINT nBitmapId, UINT nDisabledBitmapId);
    /// Loads the editor bar's strips and fills the slots from the first kMaxButtonIds ids: 0 a
    /// gap, an id below 0x8000 a menu resource, any other a command.
    void SetButtons(std::span<const UINT> ids);
    /// Asks the target's update handlers for every slot's state; repaints when one changed.
    void UpdateCommandUI(CCmdTarget* pTarget);
    /// Creates the tips for the parent with one tool per button whose string has a short name
    /// after "\n", and activates them. The bar relays its mouse messages to them.
    void AddToolTips(CToolTipCtrl* pTips, CWnd* pParent);
    /// The slot under the point, -1 for none or a disabled one.
    int HitTest(CPoint point) const;

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

    COLORREF m_crBackground;
    COLORREF m_crHover;
    COLORREF m_crFrame;
    CNewImageList m_ImageList;
    CNewImageList m_DisabledImageList;
    std::array<BOOL, kMaxSlots> m_bMenu {};
    /// 0 is a gap.
    std::array<UINT, kMaxSlots> m_nIds {};
    /// Icon strip of a menu button's menu; 0 the menu's own.
    std::array<UINT, kMaxSlots> m_nMenuStrips {};
    std::array<int, kMaxSlots> m_nImages {};
    std::array<CRect, kMaxSlots> m_rcButtons {};
    std::array<BOOL, kMaxSlots> m_bChecked {};
    std::array<BOOL, kMaxSlots> m_bDisabled {};
    int m_nImageSize;
    CapturedPress m_Press;
    /// Deletes the object in PostNcDestroy; set for heap objects made by the dialog conversion.
    BOOL m_bAutoDelete = FALSE;

protected:
    void PostNcDestroy() override;

    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnCaptureChanged(CWnd* pWnd);
    afx_msg void OnCancelMode();
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void RecalcLayout();
    void DrawButton(CDC* pDC, int nSlot);
    void TrackMenu(int nSlot);
    void Relay(UINT message, UINT nFlags, CPoint point);
    void Repaint();

    CToolTipCtrl* m_pToolTips = nullptr;
};
