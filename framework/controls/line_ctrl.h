#pragma once

// A separator line across the middle of the control: vertical when the control is narrower than
// high, else horizontal. It takes no focus and reports no click.

#include "platform/mfc/mfc.h"

class CLineCtrl : public CButton {
    DECLARE_DYNAMIC(CLineCtrl)

public:
    CLineCtrl();
    ~CLineCtrl() override = default;

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

    /// Fills the client area on both sides of the line.
    COLORREF m_crBackground;
    COLORREF m_crLine;
    int m_nLineWidth;
    /// Deletes the object once its window is gone.
    BOOL m_bAutoDelete = FALSE;

protected:
    void PostNcDestroy() override;
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    /// Swallowed: the default would take the focus and start a click.
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()
};
