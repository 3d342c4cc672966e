#pragma once

// A text panel with an optional 16-pixel image in front of the text and an optional context menu.
// It keeps CButton's run-time class: find it with dynamic_cast on FromHandlePermanent.

#include "platform/mfc/mfc.h"

class CTextWnd : public CButton {
public:
    CTextWnd();
    ~CTextWnd() override = default;

    /// Replaces the image list by the 16 x 16 cells of a bitmap resource on the key colour; id 0,
    /// or a bitmap that cannot be loaded, leaves no list.
    void LoadImageList(UINT nBitmapId);

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

    /// DrawText flags added to the panel's own.
    UINT m_nFormat = 0;
    COLORREF m_crText;
    COLORREF m_crBackground;
    BOOL m_bBold = FALSE;
    CImageList m_ImageList;
    /// -1: no image. Any other index moves the text behind the image's place, list or not.
    int m_nImage = -1;
    /// The menu resource whose first sub-menu the context menu shows; 0 = the default handling.
    UINT m_nMenuId = 0;
    BOOL m_bMultiLine = FALSE;
    /// Tenths of a point; 0 = the window's own font.
    int m_nFontSize = 0;
    /// Deletes the object once its window is gone.
    BOOL m_bAutoDelete = FALSE;
    int m_nMarginX = 3;
    int m_nMarginY = 1;

protected:
    void PostNcDestroy() override;
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
    DECLARE_MESSAGE_MAP()
};
