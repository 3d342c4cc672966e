#pragma once

#include "platform/mfc/mfc.h"

#include "framework/base/my_dword_array.h"
#include "framework/base/uni_array.h"

/// The rows of the virtual list: one text array per column and one vector per row attribute, all
/// indexed by the stored row, and the display order, which maps the list view's item number to a
/// stored row. The owner writes the cells of the other columns and the attributes directly.
/// Index errors raise the invalid-argument error; reading a display row outside the order gives
/// an empty text, since the list view asks for rows while the owner refills.
class CListRowTable {
public:
    CListRowTable() = default;
    CListRowTable(const CListRowTable&) = delete;
    CListRowTable& operator=(const CListRowTable&) = delete;
    ~CListRowTable() { RemoveAll(); }

    /// Deletes every column and empties every vector and the display order.
    void RemoveAll();
    /// Empties every column, every row vector and the display order; the columns stay.
    void RemoveAllRows();
    /// Appends a column holding one empty text per existing row; its index, or -1 when memory
    /// runs out.
    int AddColumn();
    /// Appends a row with the text in column 0, empty texts elsewhere, image + 1, no second image,
    /// the value in the low 32 bits, no flags and no background, shown last. Returns its display
    /// position. The invalid-argument error when there is no column. The caller tells the list
    /// view the new count.
    int AddRow(const char* pszText, int nImage, int nValue);

    int GetColumnCount() const { return static_cast<int>(m_Columns.GetSize()); }
    /// The number of rows shown: the length of the display order.
    int GetRowCount() const { return static_cast<int>(m_Order.GetSize()); }
    /// The text array of a column; the invalid-argument error for a column outside the table.
    CStringArray& GetColumn(int nColumn) const;

    /// The cell at a display row; empty for a display row outside the order.
    CString GetCellText(int nDisplayRow, int nColumn) const;
    /// The background of a display row; 0 when none is stored.
    COLORREF GetRowBackground(int nDisplayRow) const;

    /// Rebuilds the display order from the stored order by the column's sort type: 1/5 integers,
    /// 2/6 dates, 3/11 times, 4 day and month, 7/8 trailing numbers (ascending first), any other
    /// code text. With bValueTieBreak rows with equal keys are ordered by their values. When
    /// memory runs out the rows stay in stored order.
    void Sort(int nColumn, UINT nSortType, BOOL bValueTieBreak);

    /// Type-ahead: from display row nStart on, the first row whose cell in the column starts with
    /// the text, without regard to case; -1 when none, for a column outside the table or a start
    /// at or past the end. The search does not wrap.
    int FindPrefix(const char* pszText, int nColumn, int nStart) const;

    CPtrArray m_Columns;                 ///< owned CStringArray*, one per column
    Uni::ArrayT<unsigned int> m_Images;  ///< image index + 1 in column 0; 0 none
    Uni::ArrayT<unsigned int> m_Images2; ///< image index + 1 in the second-image column; 0 none
    Uni::ArrayT<unsigned int> m_RowBack; ///< background COLORREF; 0 none
    Uni::ArrayT<ULONGLONG> m_Values;     ///< the row's value, the tie-break of the value sorts
    Uni::ArrayT<unsigned int> m_Flags;   ///< the row flag word of the list
    CMyDWordArray m_Order;               ///< display position -> stored row

private:
    /// The stored row at a display position; the invalid-argument error outside the order.
    int StoredRow(int nDisplayRow) const;
    void SortByIndex(const CStringArray& cells, UINT nSortType);
    void SortByValue(const CStringArray& cells, UINT nSortType);
};
