#pragma once

// An owner-drawn combo box with an image per item (the low byte of the item data) and a little
// item markup: "<gray>" anywhere greys the text, "<n>" anywhere is dropped, and a leading "<tab>"
// indents, "<b>" makes the text bold and "<line>" draws a separator instead of text. Letters A to
// Z jump to the next item starting with them and tell the parent, as a keyboard choice does.

#include "framework/controls/new_bitmap_x.h"
#include "platform/mfc/mfc.h"

class CBitmapCombo : public CComboBox {
public:
    CBitmapCombo();
    ~CBitmapCombo() override = default;

    /// Loads the item images from a strip at the height of the item text and sizes the field.
    void SetImageStrip(UINT nBitmapId);
    /// The item that a letter moves to from the current one, searching after it and then from
    /// the top; -1 when no item starts with it.
    int FindByLetter(UINT nLetter) const;

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

    CNewImageList m_ImageList;
    /// Deletes the object once its window is gone.
    BOOL m_bAutoDelete = FALSE;
    int m_nImageSize;
    /// Height of the selection field.
    int m_nItemHeight;
    /// Tenths of a point; the images and the field follow it at the next SetImageStrip.
    int m_nFontSize = 90;

protected:
    void PostNcDestroy() override;
    afx_msg void OnDestroy();
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    DECLARE_MESSAGE_MAP()

private:
    COLORREF m_crSelection;
    COLORREF m_crLine;
};
