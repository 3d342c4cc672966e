#pragma once

// An owner-drawn list box with an image per item (the item data) beside its text; one item can
// be marked, drawn bold with a "*".

#include "platform/mfc/mfc.h"

class CBitmapList : public CListBox {
public:
    CBitmapList();
    ~CBitmapList() override = default;

    /// Loads the item images from a strip, resampled to the image size; a missing bitmap leaves
    /// the items without images.
    void SetImageStrip(UINT nBitmapId);

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;

    CImageList m_ImageList;
    /// The marked item; -1 for none.
    int m_nBoldItem = -1;
    int m_nItemHeight;
    /// Deletes the object once its window is gone.
    BOOL m_bAutoDelete = FALSE;

protected:
    void PostNcDestroy() override;
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    COLORREF m_crSelectionText;
    COLORREF m_crSelectionBack;
};
