#pragma once

// A pair of arrow buttons side by side. Pressing one posts WM_COMMAND(id, 0) to the parent at
// once and keeps posting it while the button is held, with the system's keyboard repeat delay and
// speed; the parent reads which arrow from the hot part. The repeat ends with the press, and also
// when the control loses the mouse, so that a command that opens a window cannot leave it running.

#include "platform/mfc/mfc.h"

class CNewSpinCtrl : public CButton {
    DECLARE_DYNAMIC(CNewSpinCtrl)

public:
    /// Where the pair stands in the client area.
    enum Placement : int {
        PLACE_CENTER = 1,
        PLACE_RIGHT = 2,
        PLACE_TOP_LEFT = 4,
        PLACE_BOTTOM = 8,
    };
    /// The arrows: each is a square of this side.
    static constexpr int kArrowSize = 32;
    static constexpr int kPairWidth = 2 * kArrowSize;

    CNewSpinCtrl();
    ~CNewSpinCtrl() override = default;

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    /// The arrow at a client point, 0 or 1, or -1 off both.
    int HitTest(CPoint point) const;

    CImageList m_ImageList;
    CImageList m_DisabledImageList;
    /// Where the last draw put the two arrows.
    CRect m_rcArrows[2];
    /// Deletes the object once its window is gone; the dialog conversion sets it.
    BYTE m_bAutoDelete = FALSE;
    COLORREF m_crBackground;
    COLORREF m_crArrow;
    /// Placement flags.
    int m_nPlacement = PLACE_TOP_LEFT;
    BYTE m_bCaptured = FALSE;
    /// The repeat timer running, 0 for none.
    UINT_PTR m_nTimerId = 0;
    /// 0 idle, 1 waiting for the first repeat, 2 repeating.
    int m_nRepeatPhase = 0;
    BYTE m_bButtonDown = FALSE;
    /// The arrow under the cursor, 0 or 1, -1 for none.
    int m_nHotPart = -1;
    HCURSOR m_hHandCursor;
    HCURSOR m_hArrowCursor;

protected:
    void PostNcDestroy() override;
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnCaptureChanged(CWnd* pWnd);
    afx_msg void OnCancelMode();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    /// Kills the repeat timer and returns to idle.
    void StopRepeat();
    void PostCommand();
};
