/*
 * Keeps a virtual list's rows as one text array per column plus one array per row attribute, and a
 * display order that maps list items to stored rows. AddColumn and AddRow grow all the arrays
 * together, so every column and attribute keeps the length of column 0. Sort turns each cell of
 * one column into a key with the list_sort_keys functions. It sorts either through the index sorts
 * or, with a value tie-break, through FastSortArray, and writes the result into m_Order. Cell and
 * background reads go through StoredRow, so a display row resolves through that order.
 */
#include "framework/controls/list_row_table.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <numeric>
#include <vector>

#include "framework/base/date_array.h"
#include "framework/base/sort_index.h"
#include "framework/base/text_helpers.h"
#include "framework/controls/fast_sort_array.h"
#include "framework/controls/list_sort_keys.h"

namespace {

enum class KeyKind { Text, Integer, Date, Time, DayOfYear, TrailingNumber };

/// The sort type codes: for the pairs, the first code sorts ascending and the second descending.
enum SortTypeCode : UINT {
    SortInteger = 1,
    SortDate = 2,
    SortTime = 3,
    SortDayOfYear = 4,
    SortIntegerDown = 5,
    SortDateDown = 6,
    SortTrailingNumber = 7,
    SortTrailingNumberDown = 8,
    SortTimeDown = 11,
};

// Codes that have no case here (0, 9, 10, 12 and up) sort as text. Day of year has only an
// ascending code.
KeyKind KindOf(UINT nSortType)
{
    switch (nSortType) {
    case SortInteger:
    case SortIntegerDown:
        return KeyKind::Integer;
    case SortDate:
    case SortDateDown:
        return KeyKind::Date;
    case SortTime:
    case SortTimeDown:
        return KeyKind::Time;
    case SortDayOfYear:
        return KeyKind::DayOfYear;
    case SortTrailingNumber:
    case SortTrailingNumberDown:
        return KeyKind::TrailingNumber;
    default:
        return KeyKind::Text;
    }
}

bool IsDescending(UINT nSortType)
{
    return nSortType == SortIntegerDown || nSortType == SortDateDown || nSortType == SortTrailingNumberDown
        || nSortType == SortTimeDown;
}

/// Writes an index array into the order, forwards or backwards, and frees it. A null array (fewer
/// than 2 rows, or no memory) leaves the order as it is.
void TakeIndex(int* pIndex, int nCount, bool bDescending, CMyDWordArray& order)
{
    if (pIndex == nullptr)
        return;
    // Descending reads the ascending index from its end: index {2,0,1} gives order {1,0,2}. Rows
    // with equal keys therefore also come out in reverse stored order.
    for (int i = 0; i < nCount; ++i)
        order[i] = static_cast<DWORD>(pIndex[bDescending ? nCount - 1 - i : i]);
    // Freed with delete[], so every index sort passed in here must allocate its array with new[].
    delete[] pIndex;
}

template <class Key, class MakeKey>
std::vector<Key> MakeKeys(const CStringArray& cells, MakeKey makeKey)
{
    std::vector<Key> keys;
    keys.reserve(static_cast<size_t>(cells.GetSize()));
    for (INT_PTR i = 0; i < cells.GetSize(); ++i)
        keys.push_back(makeKey(cells[i]));
    return keys;
}

/// The text index sort: a stable sort of the indices by the text keys.
int* SortIndexByText(const CStringArray& cells)
{
    const int nCount = static_cast<int>(cells.GetSize());
    // Fewer than 2 rows need no sort; the null result keeps the identity order.
    if (nCount < 2)
        return nullptr;
    // Keys are built once per cell, so the comparisons only compare strings. stable_sort keeps
    // equal keys in stored order.
    const std::vector<CString> keys = MakeKeys<CString>(cells, MakeTextSortKey);
    std::vector<int> index(static_cast<size_t>(nCount));
    std::iota(index.begin(), index.end(), 0);
    std::stable_sort(index.begin(), index.end(), [&keys](int a, int b) {
        return CompareSortTexts(keys[static_cast<size_t>(a)], keys[static_cast<size_t>(b)]) < 0;
    });
    int* pIndex = new int[static_cast<size_t>(nCount)];
    std::copy(index.begin(), index.end(), pIndex);
    return pIndex;
}

int* SortIndexByIntKeys(const std::vector<int>& keys)
{
    return SortIndexByInt(keys.data(), static_cast<int>(keys.size()));
}

} // namespace

void CListRowTable::RemoveAll()
{
    // The columns are heap CStringArray objects owned by the table, so each is deleted before the
    // pointer array is emptied. RemoveAllRows then finds no columns left to empty.
    for (INT_PTR i = 0; i < m_Columns.GetSize(); ++i)
        delete static_cast<CStringArray*>(m_Columns[i]);
    m_Columns.RemoveAll();
    RemoveAllRows();
}

void CListRowTable::RemoveAllRows()
{
    for (INT_PTR i = 0; i < m_Columns.GetSize(); ++i)
        static_cast<CStringArray*>(m_Columns[i])->RemoveAll();
    m_Images.RemoveAll();
    m_Images2.RemoveAll();
    m_RowBack.RemoveAll();
    m_Values.RemoveAll();
    m_Flags.RemoveAll();
    m_Order.RemoveAll();
}

int CListRowTable::AddColumn()
{
    CStringArray* pColumn = new (std::nothrow) CStringArray;
    if (pColumn == nullptr)
        return -1;
    // Either SetSize or Add may raise the memory error. The column has not been stored at that
    // point, so it is deleted here.
    try {
        if (GetColumnCount() > 0)
            pColumn->SetSize(GetColumn(0).GetSize());
        return static_cast<int>(m_Columns.Add(pColumn));
    } catch (CMemoryException* pError) {
        pError->Delete();
        delete pColumn;
        return -1;
    }
}

int CListRowTable::AddRow(const char* pszText, int nImage, int nValue)
{
    if (GetColumnCount() == 0)
        AfxThrowInvalidArgException();
    const INT_PTR nRow = GetColumn(0).Add(pszText ? pszText : "");
    for (int c = 1; c < GetColumnCount(); ++c)
        GetColumn(c).Add(CString());
    // Images are stored plus one, so that -1 (no image) becomes 0. The value goes through unsigned
    // int, so -1 is stored as 0xFFFFFFFF with zero high bits.
    m_Images.Add(static_cast<unsigned int>(nImage + 1));
    m_Images2.Add(0);
    m_Values.Add(static_cast<ULONGLONG>(static_cast<unsigned int>(nValue)));
    m_Flags.Add(0);
    m_RowBack.Add(0);
    // New rows go to the end of the display order, so after a sort they show last until the next
    // sort.
    return static_cast<int>(m_Order.Add(static_cast<DWORD>(nRow)));
}

CStringArray& CListRowTable::GetColumn(int nColumn) const
{
    if (nColumn < 0 || nColumn >= GetColumnCount())
        AfxThrowInvalidArgException();
    return *static_cast<CStringArray*>(m_Columns[nColumn]);
}

int CListRowTable::StoredRow(int nDisplayRow) const
{
    if (nDisplayRow < 0 || nDisplayRow >= GetRowCount())
        AfxThrowInvalidArgException();
    return static_cast<int>(m_Order[nDisplayRow]);
}

CString CListRowTable::GetCellText(int nDisplayRow, int nColumn) const
{
    const CStringArray& cells = GetColumn(nColumn);
    // GetColumn raises the error for a bad column before the row is checked, so only a row outside
    // the order gives an empty text.
    if (nDisplayRow < 0 || nDisplayRow >= GetRowCount())
        return CString();
    return cells[StoredRow(nDisplayRow)];
}

COLORREF CListRowTable::GetRowBackground(int nDisplayRow) const
{
    if (nDisplayRow < 0 || nDisplayRow >= GetRowCount())
        return 0;
    return m_RowBack.GetAtOrZero(StoredRow(nDisplayRow));
}

void CListRowTable::Sort(int nColumn, UINT nSortType, BOOL bValueTieBreak)
{
    const CStringArray& cells = GetColumn(nColumn);
    // Every sort starts from the stored order, and that order stays when memory runs out.
    const int nRows = static_cast<int>(cells.GetSize());
    // This also fits m_Order's length to the column's row count.
    m_Order.SetSize(nRows);
    for (int i = 0; i < nRows; ++i)
        m_Order[i] = static_cast<DWORD>(i);
    try {
        if (bValueTieBreak)
            SortByValue(cells, nSortType);
        else
            SortByIndex(cells, nSortType);
    } catch (const std::bad_alloc&) {
        for (int i = 0; i < nRows; ++i)
            m_Order[i] = static_cast<DWORD>(i);
    } catch (CMemoryException* pError) {
        pError->Delete();
        for (int i = 0; i < nRows; ++i)
            m_Order[i] = static_cast<DWORD>(i);
    }
}

void CListRowTable::SortByIndex(const CStringArray& cells, UINT nSortType)
{
    const int nRows = static_cast<int>(cells.GetSize());
    const bool bDescending = IsDescending(nSortType);
    int* pIndex = nullptr;
    switch (KindOf(nSortType)) {
    case KeyKind::Integer:
        pIndex = SortIndexByIntKeys(MakeKeys<int>(cells, MakeIntegerSortKey));
        break;
    case KeyKind::Date: {
        CDateArray keys;
        keys.SetSize(nRows);
        for (int i = 0; i < nRows; ++i)
            keys[i] = MakeDateSortKey(cells[i]);
        // The date array's sort is skipped below 2 rows, to match the null convention of the other
        // index sorts.
        pIndex = nRows > 1 ? keys.SortIndex() : nullptr;
        break;
    }
    case KeyKind::Time:
        pIndex = SortIndexByIntKeys(MakeKeys<int>(cells, MakeTimeIndexKey));
        break;
    case KeyKind::DayOfYear:
        pIndex = SortIndexByIntKeys(MakeKeys<int>(cells, MakeDayOfYearKey));
        break;
    case KeyKind::TrailingNumber:
        pIndex = SortIndexByTrailingNumber(cells);
        break;
    case KeyKind::Text:
        pIndex = SortIndexByText(cells);
        break;
    }
    TakeIndex(pIndex, nRows, bDescending, m_Order);
}

void CListRowTable::SortByValue(const CStringArray& cells, UINT nSortType)
{
    const bool bDescending = IsDescending(nSortType);
    // Key is whatever the chosen key function returns, so each kind sorts on its own type. Each
    // item carries its key, the row's value as the tie-break, and its stored index.
    auto sortBy = [&](auto makeKey) {
        using Key = decltype(makeKey(CString()));
        FastSortArray<Key, ULONGLONG> items;
        for (int i = 0; i < static_cast<int>(cells.GetSize()); ++i)
            items.AddItem(makeKey(cells[i]), m_Values.GetAtOrZero(i), i);
        items.Sort();
        items.GetRows(bDescending, m_Order);
    };
    switch (KindOf(nSortType)) {
    case KeyKind::Integer:
        sortBy([](const CString& cell) { return MakeIntegerSortKey(cell); });
        break;
    case KeyKind::Date:
        sortBy([](const CString& cell) { return static_cast<unsigned long>(MakeDateSortKey(cell)); });
        break;
    case KeyKind::Time:
        sortBy([](const CString& cell) { return MakeTimeValueKey(cell); });
        break;
    case KeyKind::DayOfYear:
        sortBy([](const CString& cell) { return MakeDayOfYearKey(cell); });
        break;
    case KeyKind::TrailingNumber:
        sortBy([](const CString& cell) { return ParseTrailingNumber(cell); });
        break;
    case KeyKind::Text:
        sortBy([](const CString& cell) { return CXString(MakeTextSortKey(cell)); });
        break;
    }
}

int CListRowTable::FindPrefix(const char* pszText, int nColumn, int nStart) const
{
    if (nColumn < 0 || nColumn >= GetColumnCount() || nStart >= GetRowCount() || pszText == nullptr)
        return -1;
    const int nLength = static_cast<int>(strlen(pszText));
    // A negative start is read as 0. An empty text matches the first row searched, since Left(0)
    // is empty.
    for (int nRow = std::max(nStart, 0); nRow < GetRowCount(); ++nRow) {
        if (GetCellText(nRow, nColumn).Left(nLength).CompareNoCase(pszText) == 0)
            return nRow;
    }
    return -1;
}
