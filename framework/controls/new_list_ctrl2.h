#pragma once

// The framework's report list: a list view that knows its columns (sort type, natural width),
// sorts itself by column type when a header is clicked, fits its columns to its width, turns
// keys and right clicks into commands for its parent and reports selection changes to the parent
// as posted messages. It draws nothing itself; its owner-drawn subclasses strip their cell markup
// in GetCellText, so markup never takes part in measuring or sorting.

#include <memory>
#include <vector>

#include "framework/base/key_command_table.h"
#include "platform/mfc/mfc.h"

class CColumnWnd;
class CPageDocument;
class IListCellSource;

/// The smallest font size in points that PrintList shrinks a wide table to when its caller names
/// none.
extern int ListPrintMinFontSize;

/// Sort types of a column, by which a header click orders the rows. The direction belongs to the
/// type; a header click never toggles it.
enum ListSortType : int {
    LIST_SORT_TEXT = 0,               ///< lower-cased, accents spelled out; ties stay unordered
    LIST_SORT_INTEGER = 1,            ///< "," and "." removed, then read as an integer
    LIST_SORT_DATE = 2,               ///< any date form; no date first
    LIST_SORT_TIME = 3,               ///< "hh:mm"; no time before 00:00
    LIST_SORT_DAY_OF_YEAR = 4,        ///< month, then day; the year is ignored (birthdays)
    LIST_SORT_INTEGER_DOWN = 5,
    LIST_SORT_DATE_DOWN = 6,
    LIST_SORT_TRAILING_NUMBER = 7,    ///< the number at the end; ties by the whole texts
    LIST_SORT_TRAILING_NUMBER_DOWN = 8,
    LIST_SORT_DATE_TIME = 9,          ///< "date time"; an empty cell last
    LIST_SORT_DATE_TIME_DOWN = 10,    ///< an empty cell first
    LIST_SORT_TIME_DOWN = 11,
};

class CNewListCtrl2 : public CListCtrl {
    DECLARE_DYNAMIC(CNewListCtrl2)

public:
    CNewListCtrl2() = default;
    ~CNewListCtrl2() override;

    /// The comparison of a header-click sort (LVM_SORTITEMSEX): nRow1 and nRow2 are item indices,
    /// lParamSort the list. Reads both cells of the sort column through GetCellText.
    static int CompareRows(LPARAM nRow1, LPARAM nRow2, LPARAM lParamSort);

    /// Makes the sort-type and width arrays nCount long, all 0, removes surplus columns from the
    /// end and appends missing ones with an empty left-aligned header and no width. A linked strip
    /// gets the same count (up to its capacity) and empty texts.
    virtual void SetColumnCount(int nCount);
    /// The cell text, at most 1023 characters, from m_pCellSource where it knows the row, else from
    /// the list view; subclasses strip their markup here.
    virtual CString GetCellText(int nRow, int nColumn);
    /// The pixel width of GetCellText in the list's font.
    virtual int GetCellTextWidth(int nRow, int nColumn);
    /// The plain text of a stored cell text; subclasses strip their markup here.
    virtual CString StripMarkup(const CString& strStored);
    /// The key by which a text column sorts a cell that holds pszStored: the text GetCellText
    /// gives for it, keyed as the sort keys it. A caller that orders its rows by these keys
    /// (CompareSortTexts, ties in their order) before it appends them finds them where a sort by
    /// that column, which is stable, would leave them.
    CString GetTextSortKey(LPCSTR pszStored);

    /// Sets the header (left-aligned), the column's sort type back to text and its alignment in a
    /// linked strip back to left; FALSE when the list view refuses.
    BOOL SetColumnHeader(int nColumn, const CString& strText);
    /// Column i takes the translated string nFirstStringId + i where that string exists.
    BOOL SetColumnHeaders(UINT nFirstStringId);
    /// Column 0 is headed "Rubriken" in the UI language.
    void SetRubricHeader();
    /// At most 80 characters.
    CString GetColumnHeader(int nColumn);

    /// Inserts an item at nIndex (at the end for -1) and returns its index.
    int InsertRow(const CString& strText, int nImage, int nIndex = -1);
    /// Appends a row with its image, item data and check square in a single insert: a fill of many
    /// rows sends one message and one notification per row where three would go. With
    /// LPSTR_TEXTCALLBACK as its text the row stores none: the parent answers LVN_GETDISPINFO for
    /// each of its cells that is not set.
    int AppendRow(LPCSTR pszText, int nImage, DWORD_PTR nData, BOOL bChecked);
    void SetCellText(int nRow, int nColumn, const CString& strText);
    /// The image index of a cell, -1 when the list view cannot tell.
    int GetCellImage(int nRow, int nColumn);
    int GetRowImage(int nRow) { return GetCellImage(nRow, 0); }

    /// Replaces the list's own image list by 16 x 16 cells of the bitmap (masked by the key
    /// colour); 0 only takes the small image list off the view.
    CImageList* SetSmallImageList(UINT nBitmapId);
    /// Replaces the list's own image list by cx x cy cells of the bitmap, resampled to height cy,
    /// as the view's normal image list.
    void SetLargeImageList(UINT nBitmapId, int cx, int cy);
    /// Selection shown without focus, full-row select and sub-item images.
    void ApplyDefaultStyles();

    /// Natural widths from the headers, the cells and a linked strip's texts; then fits.
    void AutoSizeColumns(int nStretchColumn);
    /// Natural widths from one sample text per column (null: AutoSizeColumns); then fits.
    void SetColumnWidthsFromSamples(int nStretchColumn, const char* const* ppszSamples);
    /// Natural widths from a character count per column (null: AutoSizeColumns); then fits.
    void SetColumnWidthsInChars(int nStretchColumn, const int* pChars);
    /// Fits the natural widths to a client of cx x cy (the real client for a negative size): spare
    /// width is shared out, or given to the stretch column. Does nothing once the user dragged a
    /// header divider.
    void FitColumnsToClient(int cx, int cy);

    void SortByFirstColumn();
    /// Orders the rows by m_nSortColumn as CompareRows would, reading each cell only once.
    void SortBySortColumn();
    /// The sort type of the column; text for a column without one.
    int GetSortType(int nColumn) const;
    /// The next selected item after *pPos (from the first item for a null pPos or *pPos -1), stored
    /// in *pPos; -1, with *pPos unchanged, when there is none.
    int GetNextSelected(int* pPos);
    /// The first item with this item data, -1 when none has.
    int FindItemData(DWORD dwData);
    /// Makes the row the only selected and the focused item; a row past the end changes nothing,
    /// a negative row clears selection and focus of every item.
    void SelectOnly(int nRow);
    /// Scrolls a row of the list into view when it is outside the visible rows; with bSelect makes
    /// it the only selection.
    void EnsureRowVisible(int nRow, BOOL bSelect);

    /// Lays the list out as a table on A4 pages of the document, with margins in millimetres: a
    /// title and "Seite i von N" above the column headers of every page, the cells with their
    /// print markup, and a linked strip's texts below the last row. Fonts shrink from 12 points
    /// (or from nMinFontSize when that is larger) down to nMinFontSize until the columns fit; a
    /// caller with a minimum of its own passes it rather than change the framework-wide one that
    /// every other list prints with. Only reads the list. 0, with the document untouched, for an
    /// empty list; else 1.
    int PrintList(CPageDocument* pDoc, const CString& strTitle, int left, int top, int right, int bottom,
                  int nMinFontSize = ListPrintMinFontSize);

    BOOL PreTranslateMessage(MSG* pMsg) override;

    int m_nColumnCount = 0;
    /// One ListSortType per column; the owner writes them after setting the headers.
    std::vector<int> m_SortTypes;
    /// Natural width per column in pixels.
    std::vector<int> m_Widths;
    /// The column that takes the spare width; -1 scales every column.
    int m_nStretchColumn = -1;
    int m_nSortColumn = 0;
    /// Check boxes in column 0, which gets 20 pixels more natural width.
    BOOL m_bCheckBoxes = FALSE;
    /// The strip that mirrors the column widths; not owned.
    CColumnWnd* m_pColumnWnd = nullptr;
    /// The owner's texts of its callback rows; not owned, null when it keeps none.
    IListCellSource* m_pCellSource = nullptr;
    /// Menu resource of the right-click menu (0 none) and the window that gets its commands (null:
    /// the parent).
    UINT m_nMenuId = 0;
    CWnd* m_pMenuTarget = nullptr;
    /// Equal keys keep the order of the rows.
    BOOL m_bStableSort = TRUE;
    /// The list stands on a page of a frame: the frame prepares the classic menu, and the flat
    /// menu is shown without updating its command states.
    BOOL m_bFrameMenu = FALSE;
    /// Repaint the whole list while the scroll thumb is dragged.
    BOOL m_bRepaintWhileScrolling = FALSE;
    /// Commands posted to the parent for Delete, Enter, Ctrl+C or Ctrl+Insert, Ctrl+V or
    /// Shift+Insert; 0 leaves the key to the list view.
    UINT m_nDeleteCommand = 0;
    UINT m_nEnterCommand = 0;
    UINT m_nCopyCommand = 0;
    UINT m_nPasteCommand = 0;
    /// Set once the user started dragging a header divider: the columns are no longer fitted.
    BOOL m_bDividerDragged = FALSE;
    /// Further keys and the commands they post.
    KeyCommandTable m_KeyCommands;

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg LRESULT OnListRelayout(WPARAM wParam, LPARAM lParam);
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    afx_msg void OnDestroy();
    afx_msg void OnColumnClick(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnRightClick(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    /// The command a key press posts to the parent, 0 when the key is not taken.
    UINT GetKeyCommand(UINT nKey);
    /// Deletes the list's own image list, taken off the view first.
    void DropOwnImageList();
    /// Shows the context menu at the cursor.
    void ShowContextMenu(CPoint ptScreen);
    /// Sets the natural widths from the measure of each column, adds the check-box room, stores
    /// the stretch column and fits.
    template <class Measure>
    void SetNaturalWidths(int nStretchColumn, Measure measure);

    std::unique_ptr<CImageList> m_pImageList;
    CRect m_rcLastWindow;
};
