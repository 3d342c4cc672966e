#pragma once

// The owner-drawn report list whose cell texts carry a small prefix markup: "<b>" bold, "<tab>"
// indented, "<green>", "<red>" or "<blue>" text, "<icon>n" the cell's image n times, "<proz>n" a
// percentage bar; and in column 0 "<group>", "<subgroup>" and "<line>", which turn the whole row
// into a heading or a rule. The markup is read only at the start of a text, without regard to
// case, each tag at most once and in a fixed order. GetCellText strips it, so sorting and
// measuring see the plain text. In the icon view the list view draws the items itself; this
// class then gives only the background.

#include <vector>

#include "framework/base/x_font.h"
#include "framework/controls/new_list_ctrl2.h"

class CNewListCtrl3 : public CNewListCtrl2 {
    DECLARE_DYNAMIC(CNewListCtrl3)

public:
    CNewListCtrl3();
    ~CNewListCtrl3() override;

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    /// The raw text without its markup; "" for "<line>" rows and bar cells, the heading of
    /// "<group>" and "<subgroup>" rows.
    CString GetCellText(int nRow, int nColumn) override;
    /// The text without its markup, as GetCellText gives it.
    CString StripMarkup(const CString& strStored) override;
    /// 1 for heading and rule rows; else the width of GetCellText, in bold for "<b>" cells, + 1.
    int GetCellTextWidth(int nRow, int nColumn) override;

    /// Draws the row into a one-image list (white, the row's image, the plain cell texts in
    /// black), which the caller drags with CImageList::BeginDrag. The hot spot, the row's left + 2
    /// and its top + the header height, goes to pHotSpot, which is returned.
    POINT* CreateDragImage(POINT* pHotSpot, int nRow, CImageList* pImage);

    /// Gives rows with this item data a tint (an index into the tint palette's third row, or into
    /// the whole palette with m_bFullPalette); shown while m_bRowColors is set.
    void SetRowColorIndex(DWORD_PTR dwData, int nIndex);
    /// 0 for item data without a tint.
    int GetRowColorIndex(DWORD_PTR dwData) const;

    /// Deletes the object once its window is gone.
    BOOL m_bAutoDelete = FALSE;
    COLORREF m_crGroup;
    COLORREF m_crGroupText;
    COLORREF m_crSelection;
    COLORREF m_crSelectionText;
    COLORREF m_crText;
    COLORREF m_crDisabledText;
    COLORREF m_crBackground;
    /// Side of the check images in pixels.
    int m_nCheckSize;
    BOOL m_bRowColors = FALSE;
    BOOL m_bFullPalette = FALSE;

protected:
    void PostNcDestroy() override;
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void CreateFonts();
    void CreateCheckImages();
    COLORREF RowBackground(int nRow, BOOL bSelected);
    void DrawHeadingRow(CDC* pDC, int nRow, const CString& strRaw, BOOL bSelected, COLORREF crRowBack);
    void DrawCellsRow(CDC* pDC, int nRow, BOOL bSelected, COLORREF crRowBack);
    /// Column 0's rectangle that the check square is centred in (its icon rectangle when indented).
    CRect CheckArea(int nRow);

    CXFont m_FontNormal;
    CXFont m_FontBold;
    CImageList m_CheckImages;
    std::vector<DWORD_PTR> m_RowColorData;
    std::vector<int> m_RowColorIndices;
    /// Whether the list shows check boxes, read at the first draw; -1 before.
    int m_nCheckBoxState = -1;
};
