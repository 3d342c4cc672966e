#pragma once

// The vertical tab strip on the left of a property sheet: one row per page with an optional
// 24-pixel icon and the page title; the selected row is joined to the page area by leaving out
// the frame line. Every release posts WM_COMMAND(id, 0) to the parent, which reads m_nSelected.

#include "framework/base/my_string_array.h"
#include "framework/controls/captured_press.h"
#include "platform/mfc/mfc.h"

class CLeftTabCtrl : public CButton {
    DECLARE_DYNAMIC(CLeftTabCtrl)

public:
    CLeftTabCtrl();
    ~CLeftTabCtrl() override = default;

    /// Rows are never lower than this.
    static constexpr int MIN_ROW_HEIGHT = 40;

    /// Builds the two 24 x 24 icon lists from a strip, on the strip and on the hover background;
    /// a strip that cannot be loaded leaves no icons.
    void SetImageStrip(UINT nBitmapId);
    /// The row's text; empty for an index out of range.
    CString GetTabText(int nIndex) const;
    /// The row under a client point; -1 for none.
    int HitTest(CPoint point) const;

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

    /// The row font; an empty face means the 10-point dialog font, fetched at the first draw.
    LOGFONT m_lf {};
    /// 0: computed at the next draw, with the row height when that is 0 too.
    int m_nLeftMargin = 0;
    int m_nRowHeight = 0;
    /// Filled from the window text split at "|" when empty at a draw.
    CMyStringArray m_strTabs;
    /// Image index + 1 per row; 0 = none.
    CUIntArray m_nImages;
    /// Rows start this many pixels below the top.
    int m_nTopOffset = 0;
    int m_nSelected = -1;
    CapturedPress m_Press;
    COLORREF m_crHoverBack;
    COLORREF m_crHoverText;
    COLORREF m_crSelectedBack;
    COLORREF m_crSelectedText;
    COLORREF m_crRowBack;
    COLORREF m_crRowText;
    COLORREF m_crBackground;
    COLORREF m_crFrame;
    CImageList m_Images;
    CImageList m_HoverImages;
    /// TRUE: the frame line runs down the right edge (the page is on the right); FALSE: the left.
    BOOL m_bFrameRight = TRUE;
    int m_nIconIndent = 0;
    /// Deletes the object once its window is gone.
    BOOL m_bAutoDelete = FALSE;

protected:
    void PostNcDestroy() override;
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnCaptureChanged(CWnd* pWnd);
    afx_msg void OnCancelMode();
    DECLARE_MESSAGE_MAP()

private:
    /// Row height and left margin from the row font, or the 9-point dialog font without a face.
    void ComputeMetrics();
};
