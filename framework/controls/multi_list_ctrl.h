#pragma once

// A list whose rows hold several lines of text: each cell is split at "\n" and every line may
// carry tags anywhere in it, which are all removed (case-sensitive): "<b>" bold, "<h1>" a bigger
// line, "<green>", "<red>", "<blue>", "<orange>" and "<gray>" its colour, and "<x>", which only
// marks a row when it stands in column 0: the row is then struck out and grey. Rows alternate
// between two backgrounds and are separated by a thin line. The owner answers WM_MEASUREITEM
// with GetItemHeight.

#include "framework/controls/new_bitmap_x.h"
#include "framework/controls/new_list_ctrl3.h"

class CMultiListCtrl : public CNewListCtrl3 {
    DECLARE_DYNAMIC(CMultiListCtrl)

public:
    CMultiListCtrl();
    ~CMultiListCtrl() override;

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

    /// The row height for two lines at MultiListFontSize, measured on each call.
    static int GetItemHeight();

    /// The text and selection colours are the markup list's.
    COLORREF m_crEvenRow;
    COLORREF m_crOddRow;
    COLORREF m_crGreen;
    COLORREF m_crRed;
    COLORREF m_crOrange;
    COLORREF m_crBlue;
    COLORREF m_crGray;
    COLORREF m_crStruckText;
    COLORREF m_crSeparator;
    /// The row images at m_nIconSize, made at the first draw from the small strip for 16-pixel
    /// icons, else from the large one.
    CNewImageList m_ImageList;
    int m_nIconSize;
    UINT m_nImageStrip;
    UINT m_nImageStripLarge;
    /// Each cell is one word-wrapped text of at most two lines instead of tagged lines.
    BOOL m_bSingleLine = FALSE;

private:
    void CreateImageList();
};
