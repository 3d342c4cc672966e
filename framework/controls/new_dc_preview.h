#pragma once

// One page of a page document, drawn scaled into an owner-drawn button: whole and fitted, or in
// scrolling mode at the full width of the control with a vertical scroll bar. The document
// belongs to the owner, who sets the public fields directly and repaints. The application's
// preview control derives from it and replaces the drawing.

#include "framework/base/page_document.h"
#include "platform/mfc/mfc.h"

class CNewDCPreview : public CButton {
    DECLARE_DYNAMIC(CNewDCPreview)

public:
    CNewDCPreview();
    ~CNewDCPreview() override;

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

    /// Runs inside every draw. Sets the scroll range from the page rectangle, shows or hides the scroll bar through a
    /// frame change when the range changed, and computes the page rectangle again from the
    /// client area that results.
    void RecalcLayout();
    /// Moves the scroll position by nPixels within 0 .. maximum and repaints at once.
    void ScrollBy(int nPixels);

    /// Height over width of the page: the document's extent (turned for landscape) when it has
    /// one, else A4.
    double AspectRatio() const;

    /// Null draws only the background.
    CPageDocument* m_pDocument;
    COLORREF m_crBackground;
    /// From 0.
    int m_nPage;
    /// The page takes the full client width and the pane scrolls vertically.
    BOOL m_bScrolling;
    BOOL m_bLandscape;
    /// Pixels.
    int m_nScrollPos;
    /// The page's area in client coordinates, from the last layout.
    CRect m_rcPage;
    /// PAGE_FIT_* flags for placing the page in the page rectangle.
    UINT m_nFitFlags;

protected:
    /// The page rectangle for the current client area and scroll position.
    CRect PageRectForClient() const;
    /// The largest scroll position for the current page rectangle and client area.
    int ScrollMaximum() const;
    /// Puts the scroll position on the bar and repaints at once.
    void ApplyScrollPos();

    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    DECLARE_MESSAGE_MAP()
};
