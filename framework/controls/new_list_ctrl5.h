#pragma once

// The coloured list of converted dialogs: the markup list with its own drawing. Every column has
// a text and a background colour, every cell may show an image scaled to the list font, column 0
// may show a two-state check box or, keyed by item data, a three-state one, and " <proz>n" cells
// are percentage bars. A cell reads "<tab>", then "<strike>" or "<b>", then one of "<gray>",
// "<red>", "<green>" and "<blue>" at its start. Sorting, printing and the plain texts are the
// markup list's.

#include <vector>

#include "framework/controls/new_bitmap_x.h"
#include "framework/controls/new_list_ctrl3.h"

class CNewListCtrl5 : public CNewListCtrl3 {
    DECLARE_DYNAMIC(CNewListCtrl5)

public:
    /// Columns with colours of their own; later columns take the defaults.
    static constexpr int MAX_COLORED_COLUMNS = 100;

    CNewListCtrl5();
    ~CNewListCtrl5() override;

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

    /// 0 unchecked, 1 checked, 2 the third state. With m_bItemDataChecks the state kept for the
    /// row's item data (0 when none is kept), else the list view's check.
    int GetCheck(int nRow);
    /// With m_bItemDataChecks keeps the state for the row's item data and flips the list view's
    /// own check, so that the parent hears of the change and the row repaints; else sets the list
    /// view's check.
    void SetCheck(int nRow, int nState);

    /// Ignored for a column outside 0..MAX_COLORED_COLUMNS - 1.
    void SetColumnColors(int nColumn, COLORREF crText, COLORREF crBackground);
    /// The defaults for a column outside the coloured ones.
    COLORREF GetColumnTextColor(int nColumn) const;
    COLORREF GetColumnBackColor(int nColumn) const;

    /// Image size in pixels, chosen at the first draw that has a strip.
    int m_nIconSize = 0;
    UINT m_nImageStrip;
    UINT m_nImageStripLarge;
    /// Used when no large strip is set and the images are not small.
    UINT m_nCustomStrip = 0;
    /// Check states belong to item data values and cycle through three states.
    BOOL m_bItemDataChecks = FALSE;
    COLORREF m_crRed;
    COLORREF m_crAccent;
    COLORREF m_crGreen;
    /// The icons pre-composed on white and on the selection colour, made at the first draw.
    CNewImageList m_Images;
    CNewImageList m_SelectedImages;

protected:
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    /// The icons on white and on the selection colour, at the icon size; once.
    void CreateIconLists();
    void CreateCheckImages();
    static bool IsColored(int nColumn) { return nColumn >= 0 && nColumn < MAX_COLORED_COLUMNS; }

    /// The check-box bitmap at the check size; images 6..8 are the enabled states.
    CNewImageList m_CheckStateImages;
    COLORREF m_ColumnBack[MAX_COLORED_COLUMNS];
    COLORREF m_ColumnText[MAX_COLORED_COLUMNS];
    std::vector<DWORD_PTR> m_CheckKeys;
    std::vector<int> m_CheckStates;
};
