#pragma once

#include "platform/mfc/mfc.h"

#include "framework/base/key_command_table.h"
#include "framework/base/x_font.h"
#include "framework/controls/list_row_table.h"
#include "framework/controls/new_bitmap_x.h"

class CColumnWnd;

/// Bits of the row flag word of CNewListCtrl6 (CListRowTable::m_Flags).
enum ListRowFlag : UINT {
    LIST_ROW_BOLD = 0x001,
    /// Struck out in every column, or only in m_nStrikeColumn when one is set.
    LIST_ROW_STRIKE = 0x002,
    /// Text colour index 0..15: 0 none, 1..6 the row colour table, 7..15 light grey.
    LIST_ROW_COLOR_MASK = 0x03C,
    LIST_ROW_COLOR_SHIFT = 2,
    /// Check state 0 unchecked, 1 checked, 2 the third state.
    LIST_ROW_CHECK_MASK = 0x0C0,
    LIST_ROW_CHECK_SHIFT = 6,
    /// Column 0 starts one icon width plus padding further right.
    LIST_ROW_INDENT = 0x100
};

/// The virtual report list: an owner-data, owner-drawn list view whose rows live in m_Rows. The
/// list view knows only the item count; texts, images and check states are answered on request
/// and every row is drawn here. A header click re-orders m_Rows by the column's sort type. Rows
/// carry text colours (flag or "<red>"/"<gray>"/"<green>" markup), backgrounds, bold or struck
/// fonts, an indent, images, a rating and a two- or three-state check. Selection changes are
/// posted to the parent; a right click and shortcut keys become commands.
class CNewListCtrl6 : public CListCtrl {
    DECLARE_DYNAMIC(CNewListCtrl6)

public:
    CNewListCtrl6();
    ~CNewListCtrl6() override;

    /// Subclasses the dialog item and makes it the virtual list: no border, owner data, selection
    /// always shown, full-row selection with sub-item images and grid lines; check boxes when the
    /// item had LVS_EX_CHECKBOXES. Sets the list font.
    BOOL SubclassList(UINT nID, CWnd* pParent);

    /// The row height of every virtual list at FontSize; measures AvgCharWidth as well.
    static int GetRowHeight();

    /// One empty column and no rows.
    void ResetRows();
    /// Sets the header of a column, left aligned, and makes the column sort as text. The
    /// invalid-argument error for a column outside the per-column arrays.
    BOOL SetColumnHeader(int nColumn, const char* pszText);
    /// Widths from the texts of the headers and cells, then the fit.
    void AutoSizeColumns();
    /// Widths from character counts, one per column; null sizes by the texts.
    void SetColumnWidthsInChars(const int* pChars);
    /// Spreads the wanted widths over the client width (the client rectangle's when cx or cy is
    /// negative); nothing once the user dragged a divider.
    void FitColumnsToClient(int cx, int cy);

    /// Scrolls a row into view when needed and selects it alone.
    void EnsureRowVisible(int nRow);
    /// Selects and focuses the row alone; a negative row clears every row's selection and focus.
    void SelectOnly(int nRow);
    /// The first selected row, -1 when none.
    int GetFirstSelected() const;
    CString GetCellText(int nDisplayRow, int nColumn) const { return m_Rows.GetCellText(nDisplayRow, nColumn); }

    /// Per-row accessors by display row; the invalid-argument error outside the rows.
    int GetCheckState(int nDisplayRow) const;
    void SetCheckState(int nDisplayRow, int nState);
    BOOL IsRowIndented(int nDisplayRow) const;
    void SetRowFlags(int nDisplayRow, UINT nFlags);

    /// The image size for FontSize, stored in m_nIconSize.
    int UpdateIconSize();
    /// Loads the row images and the second images afresh at the icon size.
    void CreateImageLists();

    /// The list font size in tenths of a point for every virtual list; negative means 90.
    static int FontSize;
    /// The average character width of that font; -1 until GetRowHeight measured it.
    static int AvgCharWidth;

    CXFont m_Font;
    CListRowTable m_Rows;
    /// The strip under the list: it gets the column count (up to its capacity) and the widths at
    /// every fit, the horizontal offset while scrolling, and is reset with the rows. Not owned.
    CColumnWnd* m_pColumnWnd = nullptr;
    BOOL m_bSubclassed = FALSE;
    BOOL m_bCheckBoxes = FALSE;
    BOOL m_bThreeState = FALSE;
    BOOL m_bMarkup = FALSE;
    BOOL m_bValueTieBreak = FALSE;
    int m_nSortColumn = -1;
    int m_nColumns = 0;
    COLORREF m_crBack;
    COLORREF m_crText;
    BOOL m_bAutoDelete = FALSE;
    BOOL m_bUserSized = FALSE;
    CRect m_rcLast;
    CUIntArray m_SortTypes;
    CDWordArray m_ColumnBack;
    CDWordArray m_ColumnText;
    CUIntArray m_Widths;
    int m_nStretchColumn = -1;
    /// Images of the rating column, loaded at the first draw with a rating column: 0 normal, 1 for
    /// grey rows; none are drawn while it is empty.
    CNewImageList m_RatingImages;
    CNewImageList m_ImageList2;
    CNewImageList m_ImageList;
    /// Check images at m_nCheckSize: 6, 7 and 8 draw the states 0, 1 and 2; nothing is drawn while
    /// it is empty.
    CImageList m_CheckImages;
    int m_nCheckSize;
    int m_nIconSize = 0;
    UINT m_nImageStrip;
    UINT m_nImageStripLarge;
    UINT m_nImageStrip2 = 0;
    /// 0 no context menu; LIST_MENU_FROM_PARENT asks the parent; else a menu resource.
    UINT m_nMenuId = 0;
    BOOL m_bFrameMenu = FALSE;
    CWnd* m_pMenuTarget = nullptr;
    KeyCommandTable m_KeyCommands;
    UINT m_nCopyCommand = 0;
    UINT m_nPasteCommand = 0;
    BOOL m_bRedraw = TRUE;
    int m_nStrikeColumn = -1;
    int m_nImage2Column = -1;
    int m_nRatingColumn = -1;

    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;

protected:
    void PostNcDestroy() override;

    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg LRESULT OnRelayout(WPARAM wParam, LPARAM lParam);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg LRESULT OnSetFont(WPARAM wParam, LPARAM lParam);
    afx_msg void OnGetDispInfo(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnColumnClick(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnRightClick(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnFindItem(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    /// The flag word of a display row; 0 outside the rows.
    UINT RowFlags(int nDisplayRow) const;
    /// The stored row of a display row; the invalid-argument error outside the rows.
    int CheckedStoredRow(int nDisplayRow) const;
    void PostCommand(UINT nCommand);
    void ShowContextMenu(CPoint ptScreen);
    /// Appends one column's per-column entries with the defaults.
    void AddColumnDefaults();
};
