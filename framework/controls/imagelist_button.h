#pragma once

// A button that shows one image of a themed image strip on a plain background, at the left edge
// and at the top, middle or bottom. It draws nothing else; clicks are the standard BN_CLICKED.

#include "framework/controls/new_bitmap_x.h"
#include "platform/mfc/mfc.h"

class CImagelistButton : public CButton {
    DECLARE_DYNAMIC(CImagelistButton)

public:
    CImagelistButton();
    ~CImagelistButton() override = default;

    /// A positive size other than the current one drops the images and becomes the size; a window
    /// narrower or lower than it grows to size x size, staying where it is. Other sizes change
    /// nothing.
    void SetImageSize(int nSize);
    /// The image to show, repainted at once; a negative index shows none.
    void SetImageIndex(int nIndex);

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

    /// Built from m_nImageStrip at the first draw.
    CNewImageList m_ImageList;
    int m_nImageSize = 32;
    /// 0 draws no image.
    UINT m_nImageStrip;
    COLORREF m_crBack;
    int m_nImage = 0;
    /// Deletes the object once its window is gone.
    BOOL m_bAutoDelete = FALSE;
    /// The pointer over the button becomes a hand.
    BOOL m_bHandCursor = FALSE;
    HCURSOR m_hCursor;
    /// DT_VCENTER or DT_BOTTOM place the image; anything else puts it at the top.
    UINT m_nVAlign = DT_TOP;

protected:
    void PostNcDestroy() override;
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()
};
