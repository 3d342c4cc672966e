#pragma once

// The option list: up to kMaxItems entries, each an icon, a title, a descriptive text and a link
// line, in one column or in two side by side. The whole list is rendered once into a bitmap as
// tall as its content, and painting copies the part at the vertical scroll position. A click on
// an entry's link posts the entry's command to the parent frame (the parent without one).
//
// The layout runs in DrawItem and ends by setting the scroll range and recomputing the frame; a
// scroll bar that appears then narrows the client area, whose WM_SIZE lays the list out again at
// the next paint.

#include <array>

#include "framework/controls/captured_press.h"
#include "platform/mfc/mfc.h"

/// One entry; an empty title marks a free slot.
struct COptionItem {
    CString m_strTitle;
    CString m_strText;
    CString m_strLink;
    /// The link line, in content coordinates, as the last layout placed it.
    CRect m_rcLink;
    /// In the image strip; -1 none.
    int m_nImage = -1;
    /// Posted when the link is clicked; 0 makes the link inert.
    UINT m_nCommand = 0;
    /// Set by the layout; 0 for a free slot.
    int m_nHeight = 0;
};

/// An owner-drawn button showing the option entries with their links.
class COptionCtrl : public CButton {
    DECLARE_DYNAMIC(COptionCtrl)

public:
    static constexpr int kMaxItems = 40;

    COptionCtrl();
    COptionCtrl(const COptionCtrl&) = delete;
    COptionCtrl& operator=(const COptionCtrl&) = delete;

    /// Subclasses the dialog item and gives it a vertical scroll bar.
    BOOL SubclassWithScrollBar(UINT nID, CWnd* pParent);
    /// Fills the first free slot and returns its index; -1 when all are used.
    int AddItem(const char* pszTitle, const char* pszText, const char* pszLink, int nImage, UINT nCommand);
    /// AddItem with the parts of a translated resource string "title|text|link"; -1 for a string
    /// of fewer parts.
    int AddItemFromResource(UINT nStringId, int nImage, UINT nCommand);
    /// The first entry whose link holds the client point at the current scroll position; -1 none.
    int HitTest(int x, int y) const;

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

    /// Deletes the object in PostNcDestroy; set for heap objects made by the dialog conversion.
    BOOL m_bAutoDelete = FALSE;
    HCURSOR m_hCursor;
    std::array<COptionItem, kMaxItems> m_Items;
    /// The layout is rebuilt at the next paint.
    BOOL m_bDirty = TRUE;
    /// Bitmap of the icons; 0 none.
    UINT m_nImageStrip = 0;
    CImageList m_ImageList;
    /// The rendered content, client width by content height.
    CBitmap m_Bitmap;
    COLORREF m_crBack;
    /// Vertical scroll position in pixels, 0..m_nScrollMax.
    int m_nScrollPos = 0;
    int m_nContentHeight = 0;
    int m_nScrollMax = 0;
    /// The pressed link's entry while the mouse is captured; only its link posts on release.
    CapturedPress m_Press;
    /// Fonts of m_nTitleSize and m_nTextSize instead of ones derived from the control's font.
    BOOL m_bOwnFonts = FALSE;
    /// Tighter spacing.
    BOOL m_bCompact = FALSE;
    /// In two columns, both entries of a row get the taller one's height.
    BOOL m_bEqualRows = FALSE;
    BOOL m_bSingleColumn = FALSE;
    /// In tenths of a point.
    int m_nTextSize = 90;
    int m_nTitleSize = 120;
    /// Titles on a white background.
    COLORREF m_crTitle = RGB(0x00, 0x6E, 0x12);
    /// Cell size of the icons.
    int m_nIconSize;

protected:
    /// Lays the entries out into m_Bitmap for the client rectangle, then sets the scroll range.
    void Layout(CDC* pDC, const CRect& rcClient);
    void UpdateScrollBar(const CRect& rcClient);
    void PostNcDestroy() override;

    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnCaptureChanged(CWnd* pWnd);
    afx_msg void OnCancelMode();
    DECLARE_MESSAGE_MAP()

private:
    /// The entry under a client point whose link reacts to clicks; -1 none.
    int ClickableAt(CPoint point) const;
};
