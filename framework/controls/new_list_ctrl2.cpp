/*
 * Implements the report list, in three paths that share per-column state. A header click
 * (OnColumnClick) sets m_nSortColumn, and SortBySortColumn reads and keys every cell of that
 * column once into a ReadCells block; the list view's SortItemsEx then orders rows through
 * CompareReadCells and CompareKeyedCells. The width helpers fill m_Widths through
 * SetNaturalWidths, and FitColumnsToClient applies them to the view and to a linked strip; OnSize
 * refits through a posted UM_LISTRELAYOUT, and a dragged header divider stops all fitting. Key
 * presses go from PreTranslateMessage through GetKeyCommand to WM_COMMAND posts to the parent.
 * SetColumnCount sizes m_SortTypes and m_Widths and resets them, so it must come before sort types
 * and widths are set.
 */
#include "framework/controls/new_list_ctrl2.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

#include "framework/base/date_value.h"
#include "framework/base/text_helpers.h"
#include "framework/base/time_value.h"
#include "framework/base/translate_menu.h"
#include "framework/base/ui_language.h"
#include "framework/controls/column_wnd.h"
#include "framework/controls/frame_menu_host.h"
#include "framework/controls/list_cell_source.h"
#include "framework/controls/list_context_menu.h"
#include "framework/controls/list_messages.h"
#include "framework/controls/list_sort_keys.h"
#include "framework/controls/new_bitmap_x.h"
#include "framework/controls/theme_tables.h"
#include "resources/resource.h"

IMPLEMENT_DYNAMIC(CNewListCtrl2, CListCtrl)

BEGIN_MESSAGE_MAP(CNewListCtrl2, CListCtrl)
    ON_WM_SIZE()
    ON_MESSAGE(UM_LISTRELAYOUT, &CNewListCtrl2::OnListRelayout)
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
    ON_WM_MOUSEWHEEL()
    ON_WM_DESTROY()
    ON_NOTIFY_REFLECT(LVN_COLUMNCLICK, &CNewListCtrl2::OnColumnClick)
    ON_NOTIFY_REFLECT(LVN_ITEMCHANGED, &CNewListCtrl2::OnItemChanged)
    ON_NOTIFY_REFLECT(NM_RCLICK, &CNewListCtrl2::OnRightClick)
END_MESSAGE_MAP()

namespace {

// Cell texts are cut to this many characters; GetCellText's buffer holds one more for the
// terminator.
constexpr int kMaxCellText = 1023;
constexpr int kMaxHeaderText = 80;
// Pixels added to measured widths: header and cell padding in AutoSizeColumns, sample padding for
// column 0 and the other columns in the sample and character-count helpers.
constexpr int kHeaderPadding = 20;
constexpr int kCellPadding = 20;
constexpr int kFirstSamplePadding = 30;
constexpr int kSamplePadding = 14;
// Added to column 0's natural width when m_bCheckBoxes is set, to make room for the check square.
constexpr int kCheckBoxRoom = 20;
/// Fitting leaves the stretch column this much short of the edge.
constexpr int kStretchMargin = 2;
constexpr int kSmallImageSize = 16;
// Used both as the initial image count and the growth step of the list's own image lists.
constexpr int kImageListGrowth = 4;
// Bitmaps with at least this many bits per pixel get a 24-bit image list; shallower ones get a
// 4-bit list.
constexpr WORD kTrueColorBits = 24;

// Three-way result -1, 0 or 1; also used on bools, where true counts as 1.
int Compare(long long a, long long b) { return a < b ? -1 : (a > b ? 1 : 0); }

/// "," and "." removed, then read as a decimal integer: "1.234" and "1,234" are 1234, "EUR 12"
/// no number (0).
int ReadGroupedInteger(CString strCell)
{
    strCell.Remove(',');
    strCell.Remove('.');
    // atoi skips leading blanks, reads an optional sign and stops at the first non-digit, so "12
    // kg" sorts as 12.
    return atoi(strCell);
}

// Packs the date so that integer order is calendar order: year Y, month 3, day 7 gives Y * 10000 +
// 307.
int DateKey(const CDateValue& date) { return (date.m_nYear * 100 + date.m_nMonth) * 100 + date.m_nDay; }

int AnyDateKey(const CString& strCell)
{
    CDateValue date;
    // An unreadable cell keys as 0, which puts it first in an ascending sort.
    return date.ParseAny(strCell) ? DateKey(date) : 0;
}

/// Minutes of the day; no time, or no readable time, comes before midnight.
int TimeKey(const CString& strCell)
{
    CTimeValue time;
    if (!time.Parse(strCell) || time.m_nHour < 0)
        return -1;
    // For example, 09:30 gives 9 * 60 + 30 = 570.
    return time.m_nHour * 60 + time.m_nMinute;
}

/// The date's place in the year, the year ignored; 0 without a date.
int MonthDayKey(const CString& strCell)
{
    CDateValue date;
    if (!date.Parse(strCell))
        return 0;
    // Month 3, day 7 gives 307, so equal month and day in different years compare equal.
    return date.m_nMonth * 100 + date.GetClampedDay();
}

/// A "date time" cell: false when it lacks one of the two parts.
bool ReadDateTime(const CString& strCell, int& nDate, int& nTime)
{
    int nStart = 0;
    // Tokenize skips leading blanks; the first token is the date and the second the time, and any
    // further words are ignored.
    const CString strDate = strCell.Tokenize(" ", nStart);
    if (strDate.IsEmpty() || nStart < 0)
        return false;
    const CString strTime = strCell.Tokenize(" ", nStart);
    if (strTime.IsEmpty())
        return false;
    CDateValue date;
    // An unreadable date part still counts as present: it keys as 0, and an unreadable time keys
    // as -1.
    nDate = date.Parse(strDate) ? DateKey(date) : 0;
    nTime = TimeKey(strTime);
    return true;
}

/// Ascending order of two "date time" cells: an empty cell after every other, a cell without
/// both parts equal to everything.
int CompareDateTimes(const CString& strA, const CString& strB)
{
    if (strA.IsEmpty() || strB.IsEmpty())
        return Compare(strA.IsEmpty(), strB.IsEmpty());
    int nDateA = 0;
    int nTimeA = 0;
    int nDateB = 0;
    int nTimeB = 0;
    if (!ReadDateTime(strA, nDateA, nTimeA) || !ReadDateTime(strB, nDateB, nTimeB))
        return 0;
    // The date decides, and the time only breaks ties between equal dates.
    const int nOrder = Compare(nDateA, nDateB);
    return nOrder != 0 ? nOrder : Compare(nTimeA, nTimeB);
}

} // namespace

CNewListCtrl2::~CNewListCtrl2() = default;

namespace {

/// The number a cell sorts by under the numeric sort types; 0 under the others, which compare
/// their texts.
long long NumericKey(const CString& strCell, int nType)
{
    switch (nType) {
    case LIST_SORT_INTEGER:
    case LIST_SORT_INTEGER_DOWN:
        // The int result of ReadGroupedInteger is widened to the key type.
        return ReadGroupedInteger(strCell);
    case LIST_SORT_DATE:
    case LIST_SORT_DATE_DOWN:
        return AnyDateKey(strCell);
    case LIST_SORT_TIME:
    case LIST_SORT_TIME_DOWN:
        return TimeKey(strCell);
    // This type has no descending variant.
    case LIST_SORT_DAY_OF_YEAR:
        return MonthDayKey(strCell);
    case LIST_SORT_TRAILING_NUMBER:
    case LIST_SORT_TRAILING_NUMBER_DOWN:
        return ParseTrailingNumber(strCell);
    default:
        // Text and date-time types return 0 because they compare their texts, not keys.
        return 0;
    }
}

/// Two cells of one column in the order of its sort type, with their NumericKey already taken;
/// nRowA and nRowB break ties of the numeric keys when the sort is stable. Text columns compare
/// their precomputed keys.
int CompareKeyedCells(const CString& strA, const CString& strB, long long nKeyA, long long nKeyB, int nRowA,
                      int nRowB, int nType, BOOL bStable)
{
    const int nOrder = Compare(nKeyA, nKeyB);
    // Ascending keys with the row tie-break, or both reversed.
    const auto byKey = [&](bool bDescending) {
        // For example, INTEGER_DOWN with keys 5 and 9 gives nOrder -1, which is returned as 1, so
        // the 9 row comes first; with equal keys the stable tie-break by row index is reversed as
        // well.
        const int nAscending = nOrder != 0 ? nOrder : (bStable ? Compare(nRowA, nRowB) : 0);
        return bDescending ? -nAscending : nAscending;
    };

    switch (nType) {
    case LIST_SORT_TEXT:
        // The texts are already keys from MakeTextSortKey, and there is no row tie-break here.
        return CompareSortTexts(strA, strB);
    case LIST_SORT_INTEGER:
    case LIST_SORT_DATE:
    case LIST_SORT_TIME:
    case LIST_SORT_DAY_OF_YEAR:
        return byKey(false);
    case LIST_SORT_INTEGER_DOWN:
    case LIST_SORT_DATE_DOWN:
    case LIST_SORT_TIME_DOWN:
        return byKey(true);
    case LIST_SORT_TRAILING_NUMBER:
    case LIST_SORT_TRAILING_NUMBER_DOWN:
        if (nOrder != 0)
            return nType == LIST_SORT_TRAILING_NUMBER_DOWN ? -nOrder : nOrder;
        // Equal trailing numbers fall back to the whole texts in ascending order, even for the
        // descending type.
        return CompareSortTexts(strA, strB);
    case LIST_SORT_DATE_TIME:
        return CompareDateTimes(strA, strB);
    case LIST_SORT_DATE_TIME_DOWN:
        // Negating the whole result also moves empty cells first.
        return -CompareDateTimes(strA, strB);
    default:
        // An unknown type makes every pair equal.
        return 0;
    }
}

int CompareCells(const CString& strA, const CString& strB, int nRowA, int nRowB, int nType, BOOL bStable)
{
    // Keys are taken again on every call, so each comparison on the CompareRows path parses both
    // cells anew.
    return CompareKeyedCells(strA, strB, NumericKey(strA, nType), NumericKey(strB, nType), nRowA, nRowB, nType,
                             bStable);
}

/// The cells of the sort column, read and keyed once before a sort: the list view's comparison
/// then works on these instead of fetching, keying and parsing both cells for every one of its
/// n log n comparisons.
struct ReadCells {
    // Indexed by the item index that SortItemsEx passes, and filled in row order before the sort
    // starts.
    std::vector<CString> texts;
    /// NumericKey of each text.
    std::vector<long long> keys;
    int nType = LIST_SORT_TEXT;
    BOOL bStable = TRUE;
    // A list without columns compares column 0's item texts case-insensitively, as CompareRows
    // does.
    bool bNoColumns = false;
};

int CompareReadCells(LPARAM nRow1, LPARAM nRow2, LPARAM lParamSort)
{
    // lParamSort carries the address of the ReadCells on SortBySortColumn's stack, so it is valid
    // only during that SortItemsEx call.
    const auto* pCells = reinterpret_cast<const ReadCells*>(lParamSort);
    const int nRowA = static_cast<int>(nRow1);
    const int nRowB = static_cast<int>(nRow2);
    // Indices are used unchecked: the row count must not change while the sort runs.
    const size_t nA = static_cast<size_t>(nRowA);
    const size_t nB = static_cast<size_t>(nRowB);
    const CString& strA = pCells->texts[nA];
    const CString& strB = pCells->texts[nB];
    if (pCells->bNoColumns)
        return strA.CompareNoCase(strB);
    return CompareKeyedCells(strA, strB, pCells->keys[nA], pCells->keys[nB], nRowA, nRowB, pCells->nType,
                             pCells->bStable);
}

} // namespace

int CNewListCtrl2::GetSortType(int nColumn) const
{
    // A column outside the array, such as 5 when there are 3 sort types, sorts as text.
    return nColumn >= 0 && nColumn < static_cast<int>(m_SortTypes.size()) ? m_SortTypes[static_cast<size_t>(nColumn)]
                                                                            : LIST_SORT_TEXT;
}

int CNewListCtrl2::CompareRows(LPARAM nRow1, LPARAM nRow2, LPARAM lParamSort)
{
    // lParamSort must be the list itself.
    auto* pList = reinterpret_cast<CNewListCtrl2*>(lParamSort);
    const int nRowA = static_cast<int>(nRow1);
    const int nRowB = static_cast<int>(nRow2);
    // Without columns, sort types are ignored and item texts compare case-insensitively.
    if (pList->m_nColumnCount <= 0)
        return pList->GetItemText(nRowA, 0).CompareNoCase(pList->GetItemText(nRowB, 0));

    const int nColumn = pList->m_nSortColumn;
    const int nType = pList->GetSortType(nColumn);
    CString strA = pList->GetCellText(nRowA, nColumn);
    CString strB = pList->GetCellText(nRowB, nColumn);
    // Text columns are keyed here in the same way SortBySortColumn keys them, so both paths give
    // the same order.
    if (nType == LIST_SORT_TEXT) {
        strA = MakeTextSortKey(strA);
        strB = MakeTextSortKey(strB);
    }
    return CompareCells(strA, strB, nRowA, nRowB, nType, pList->m_bStableSort);
}

void CNewListCtrl2::SortBySortColumn()
{
    ReadCells cells;
    cells.bNoColumns = m_nColumnCount <= 0;
    cells.nType = GetSortType(m_nSortColumn);
    cells.bStable = m_bStableSort;
    const int nCount = GetItemCount();
    // A negative count is clamped to 0 before the cast to size_t.
    cells.texts.reserve(static_cast<size_t>(std::max(nCount, 0)));
    cells.keys.reserve(cells.texts.capacity());
    for (int nRow = 0; nRow < nCount; ++nRow) {
        if (cells.bNoColumns)
            cells.texts.push_back(GetItemText(nRow, 0));
        else if (cells.nType == LIST_SORT_TEXT)
            cells.texts.push_back(MakeTextSortKey(GetCellText(nRow, m_nSortColumn)));
        else
            cells.texts.push_back(GetCellText(nRow, m_nSortColumn));
        // For text columns the key is taken from the already keyed text, but NumericKey returns 0
        // for that type anyway.
        cells.keys.push_back(cells.bNoColumns ? 0 : NumericKey(cells.texts.back(), cells.nType));
    }
    // SortItemsEx is synchronous, so the stack block outlives every comparison.
    SortItemsEx(CompareReadCells, reinterpret_cast<DWORD_PTR>(&cells));
}

void CNewListCtrl2::SetColumnCount(int nCount)
{
    // A negative count behaves like 0 and clears every column.
    nCount = std::max(nCount, 0);
    // Every sort type is reset to text and every width to 0, so the owner must set sort types
    // after this call.
    m_SortTypes.assign(static_cast<size_t>(nCount), LIST_SORT_TEXT);
    m_Widths.assign(static_cast<size_t>(nCount), 0);
    CHeaderCtrl* pHeader = GetHeaderCtrl();
    // With no header control every column counts as missing and is inserted.
    int nExisting = pHeader != nullptr ? pHeader->GetItemCount() : 0;
    while (nExisting > nCount)
        DeleteColumn(--nExisting);
    for (; nExisting < nCount; ++nExisting)
        InsertColumn(nExisting, "", LVCFMT_LEFT, 0);
    m_nColumnCount = nCount;
    if (m_pColumnWnd != nullptr) {
        m_pColumnWnd->SetColumnCount(nCount);
        // Loops over the strip's own count, which may be lower than nCount.
        for (int i = 0; i < m_pColumnWnd->GetColumnCount(); ++i)
            m_pColumnWnd->SetText(i, CString());
    }
}

CString CNewListCtrl2::GetCellText(int nRow, int nColumn)
{
    // The cell source is asked first, keyed by the row's item data; a null answer falls through to
    // the list view's text.
    if (m_pCellSource != nullptr) {
        LVITEMA item {};
        item.mask = LVIF_PARAM;
        item.iItem = nRow;
        if (GetItem(&item)) {
            // strnlen caps the copy at 1023 characters, the same limit the buffer below enforces.
            if (LPCSTR pszText = m_pCellSource->GetCellSource(static_cast<DWORD_PTR>(item.lParam), nRow, nColumn))
                return CString(pszText, static_cast<int>(strnlen(pszText, kMaxCellText)));
        }
    }
    // The list view always writes the terminator: a sort reads every row, so the rest of the
    // buffer is left as it is.
    char szText[kMaxCellText + 1];
    szText[0] = '\0';
    GetItemText(nRow, nColumn, szText, kMaxCellText + 1);
    return szText;
}

// Measures GetCellText, so a subclass's stripped text is what gets measured.
int CNewListCtrl2::GetCellTextWidth(int nRow, int nColumn) { return GetStringWidth(GetCellText(nRow, nColumn)); }

// The base list stores plain text.
CString CNewListCtrl2::StripMarkup(const CString& strStored) { return strStored; }

CString CNewListCtrl2::GetTextSortKey(LPCSTR pszStored)
{
    // pszStored must not be null. The text is capped like GetCellText, then stripped through the
    // virtual call, then keyed.
    return MakeTextSortKey(StripMarkup(CString(pszStored, static_cast<int>(strnlen(pszStored, kMaxCellText)))));
}

BOOL CNewListCtrl2::SetColumnHeader(int nColumn, const CString& strText)
{
    LVCOLUMNA column {};
    // LVCF_FMT forces left alignment even when the column was aligned otherwise.
    column.mask = LVCF_TEXT | LVCF_FMT;
    column.fmt = LVCFMT_LEFT;
    column.pszText = const_cast<LPSTR>(static_cast<LPCSTR>(strText));
    if (!SetColumn(nColumn, &column))
        return FALSE;
    if (nColumn >= 0 && nColumn < static_cast<int>(m_SortTypes.size()))
        m_SortTypes[static_cast<size_t>(nColumn)] = LIST_SORT_TEXT;
    if (m_pColumnWnd != nullptr)
        m_pColumnWnd->SetAlignment(nColumn, 0);
    return TRUE;
}

BOOL CNewListCtrl2::SetColumnHeaders(UINT nFirstStringId)
{
    for (int i = 0; i < m_nColumnCount; ++i) {
        CString strText;
        // Uses consecutive string ids; a missing string leaves that header unchanged, and the
        // method reports TRUE regardless.
        if (LoadTranslatedString(strText, nFirstStringId + static_cast<UINT>(i)))
            SetColumnHeader(i, strText);
    }
    return TRUE;
}

void CNewListCtrl2::SetRubricHeader()
{
    CString strText;
    if (LoadTranslatedString(strText, IDS_RUBRICS))
        SetColumnHeader(0, strText);
}

CString CNewListCtrl2::GetColumnHeader(int nColumn)
{
    // Zeroed so that a read that fails or writes nothing still gives an empty string.
    char szText[kMaxHeaderText + 1] = {};
    LVCOLUMNA column {};
    column.mask = LVCF_TEXT;
    column.pszText = szText;
    column.cchTextMax = kMaxHeaderText + 1;
    if (!GetColumn(nColumn, &column))
        return CString();
    return szText;
}

int CNewListCtrl2::InsertRow(const CString& strText, int nImage, int nIndex)
{
    // -1 is turned into the item count, which appends.
    return InsertItem(nIndex < 0 ? GetItemCount() : nIndex, strText, nImage);
}

int CNewListCtrl2::AppendRow(LPCSTR pszText, int nImage, DWORD_PTR nData, BOOL bChecked)
{
    LVITEMA item {};
    item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
    // An index past the last row appends, without asking for the count first.
    item.iItem = INT_MAX;
    item.pszText = const_cast<LPSTR>(pszText);
    item.iImage = nImage;
    item.lParam = static_cast<LPARAM>(nData);
    if (bChecked) {
        item.mask |= LVIF_STATE;
        // State image 2 is the checked square of list-view check boxes; an unchecked row is
        // inserted without a state.
        item.state = INDEXTOSTATEIMAGEMASK(2);
        item.stateMask = LVIS_STATEIMAGEMASK;
    }
    return InsertItem(&item);
}

void CNewListCtrl2::SetCellText(int nRow, int nColumn, const CString& strText) { SetItemText(nRow, nColumn, strText); }

int CNewListCtrl2::GetCellImage(int nRow, int nColumn)
{
    LVITEMA item {};
    item.mask = LVIF_IMAGE;
    item.iItem = nRow;
    item.iSubItem = nColumn;
    return GetItem(&item) ? item.iImage : -1;
}

void CNewListCtrl2::DropOwnImageList()
{
    // The view keeps only a pointer: take it off the view before the list goes.
    if (m_pImageList != nullptr && m_hWnd != nullptr) {
        // Both slots are checked because the small and large setters put the same owned list on
        // different slots.
        for (int nSlot : {LVSIL_SMALL, LVSIL_NORMAL}) {
            if (GetImageList(nSlot) == m_pImageList.get())
                SetImageList(nullptr, nSlot);
        }
    }
    // The list is deleted only after the view no longer points at it.
    m_pImageList.reset();
}

CImageList* CNewListCtrl2::SetSmallImageList(UINT nBitmapId)
{
    // Dropping first ensures the list owns at most one image list at a time.
    DropOwnImageList();
    if (nBitmapId == 0) {
        SetImageList(nullptr, LVSIL_SMALL);
        return nullptr;
    }
    m_pImageList = std::make_unique<CImageList>();
    CBitmap bitmap;
    // If the bitmap does not load, Create is never called and the view gets an image list object
    // with no images.
    if (bitmap.Attach(::LoadBitmap(AfxGetResourceHandle(), MAKEINTRESOURCE(nBitmapId)))) {
        BITMAP info {};
        bitmap.GetBitmap(&info);
        const UINT nColor = info.bmBitsPixel >= kTrueColorBits ? ILC_COLOR24 : ILC_COLOR4;
        // The key colour becomes the mask, so those pixels draw transparent.
        if (m_pImageList->Create(kSmallImageSize, kSmallImageSize, nColor | ILC_MASK, kImageListGrowth,
                                 kImageListGrowth))
            m_pImageList->Add(&bitmap, BITMAP_KEY_COLOR);
    }
    SetImageList(m_pImageList.get(), LVSIL_SMALL);
    return m_pImageList.get();
}

void CNewListCtrl2::SetLargeImageList(UINT nBitmapId, int cx, int cy)
{
    DropOwnImageList();
    m_pImageList = std::make_unique<CImageList>();
    // Unlike the small list, the image list is created before the bitmap is loaded.
    m_pImageList->Create(cx, cy, ILC_COLOR24 | ILC_MASK, kImageListGrowth, kImageListGrowth);
    CNewBitmapX bitmap;
    if (bitmap.Attach(::LoadBitmap(AfxGetResourceHandle(), MAKEINTRESOURCE(nBitmapId)))) {
        const CSize size = bitmap.GetSize();
        if (size.cy != cy && size.cy > 0)
            bitmap.Resize(size.cx * cy / size.cy, cy);
        m_pImageList->Add(&bitmap, BITMAP_KEY_COLOR);
    }
    SetImageList(m_pImageList.get(), LVSIL_NORMAL);
}

void CNewListCtrl2::ApplyDefaultStyles()
{
    ModifyStyle(0, LVS_SHOWSELALWAYS);
    SetExtendedStyle(GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_SUBITEMIMAGES);
}

template <class Measure>
void CNewListCtrl2::SetNaturalWidths(int nStretchColumn, Measure measure)
{
    // m_Widths takes its length from SetColumnCount, so measure is called once per column of that
    // count.
    for (int i = 0; i < static_cast<int>(m_Widths.size()); ++i)
        m_Widths[static_cast<size_t>(i)] = measure(i);
    if (m_bCheckBoxes && !m_Widths.empty())
        m_Widths[0] += kCheckBoxRoom;
    m_nStretchColumn = nStretchColumn;
    // -1, -1 makes the fit use the real client rectangle.
    FitColumnsToClient(-1, -1);
    Update(0);
}

void CNewListCtrl2::AutoSizeColumns(int nStretchColumn)
{
    const int nRows = GetItemCount();
    SetNaturalWidths(nStretchColumn, [&](int nColumn) {
        // Costs one GetCellText per cell: rows times columns calls.
        int nWidth = GetStringWidth(GetColumnHeader(nColumn)) + kHeaderPadding;
        for (int nRow = 0; nRow < nRows; ++nRow)
            nWidth = std::max(nWidth, GetCellTextWidth(nRow, nColumn) + kCellPadding);
        if (m_pColumnWnd != nullptr && nColumn < m_pColumnWnd->GetColumnCount())
            nWidth = std::max(nWidth, GetStringWidth(m_pColumnWnd->GetText(nColumn) + "XX"));
        return nWidth;
    });
}

void CNewListCtrl2::SetColumnWidthsFromSamples(int nStretchColumn, const char* const* ppszSamples)
{
    if (ppszSamples == nullptr) {
        AutoSizeColumns(nStretchColumn);
        return;
    }
    SetNaturalWidths(nStretchColumn, [&](int nColumn) {
        // ppszSamples must hold one string for every column in m_Widths.
        return GetStringWidth(ppszSamples[nColumn]) + (nColumn == 0 ? kFirstSamplePadding : kSamplePadding);
    });
}

void CNewListCtrl2::SetColumnWidthsInChars(int nStretchColumn, const int* pChars)
{
    if (pChars == nullptr) {
        AutoSizeColumns(nStretchColumn);
        return;
    }
    // The average digit width: if "0000" measures 28 pixels, a 10-character column 0 gets 7 * 10 +
    // 30 = 100.
    const int nCharWidth = GetStringWidth("0000") / 4;
    SetNaturalWidths(nStretchColumn, [&](int nColumn) {
        return nCharWidth * pChars[nColumn] + (nColumn == 0 ? kFirstSamplePadding : kSamplePadding);
    });
}

void CNewListCtrl2::FitColumnsToClient(int cx, int cy)
{
    // Read on the first call only and kept for the life of the process.
    static const int s_nScrollBarWidth = GetSystemMetrics(SM_CXHSCROLL);
    // Summed as a long long so that many wide columns cannot overflow.
    long long nSum = 0;
    for (int nWidth : m_Widths)
        nSum += nWidth;
    // A dragged divider keeps the user's widths.
    if (m_Widths.empty() || nSum == 0 || m_bDividerDragged)
        return;
    CRect rcClient(0, 0, cx, cy);
    if (cx < 0 || cy < 0)
        GetClientRect(&rcClient);
    // A zero-width client, as with a hidden list, leaves the widths as they are.
    if (rcClient.Width() == 0)
        return;
    // Leaves room for a scroll bar; a client narrower than that uses its full width.
    int nAvailable = rcClient.Width() - s_nScrollBarWidth;
    if (nAvailable <= 0)
        nAvailable = rcClient.Width();
    if (m_pColumnWnd != nullptr)
        m_pColumnWnd->m_nOffset = 0;

    // Works on a copy so that every refit starts again from the natural widths.
    std::vector<int> fitted = m_Widths;
    // Widths only grow: when the natural sum is not below the available width, they are set
    // unchanged and the list scrolls.
    if (nSum < nAvailable) {
        if (m_nStretchColumn == -1) {
            // For example, widths 100 and 200 with 600 available give a scale of 2, so 200 and
            // 400; truncation can leave a few pixels over.
            const double dScale = static_cast<double>(nAvailable) / static_cast<double>(nSum);
            for (size_t i = 0; i < fitted.size(); ++i)
                fitted[i] = static_cast<int>(m_Widths[i] * dScale);
        } else if (m_nStretchColumn >= 0 && m_nStretchColumn < static_cast<int>(fitted.size())) {
            int& nStretch = fitted[static_cast<size_t>(m_nStretchColumn)];
            // For example, widths 100 and 200 with stretch column 1 and 600 available give 200 +
            // 300 - 2 = 498.
            nStretch = std::max(nStretch + static_cast<int>(nAvailable - nSum) - kStretchMargin, 0);
        }
        if (m_pColumnWnd != nullptr && m_pColumnWnd->m_hWnd != nullptr)
            m_pColumnWnd->Invalidate();
    }
    for (int i = 0; i < static_cast<int>(fitted.size()); ++i) {
        const int nWidth = fitted[static_cast<size_t>(i)];
        // Only changed widths are sent to the view.
        if (GetColumnWidth(i) != nWidth)
            SetColumnWidth(i, nWidth);
        if (m_pColumnWnd != nullptr)
            m_pColumnWnd->SetColumnWidth(i, nWidth);
    }
}

void CNewListCtrl2::SortByFirstColumn()
{
    m_nSortColumn = 0;
    SortBySortColumn();
}

int CNewListCtrl2::GetNextSelected(int* pPos)
{
    const int nCount = GetItemCount();
    const int nStart = pPos == nullptr || *pPos == -1 ? 0 : *pPos + 1;
    // Other negative positions also start at item 0: -5 gives -4, which is clamped to 0.
    for (int i = std::max(nStart, 0); i < nCount; ++i) {
        if (GetItemState(i, LVIS_SELECTED) & LVIS_SELECTED) {
            if (pPos != nullptr)
                *pPos = i;
            return i;
        }
    }
    return -1;
}

int CNewListCtrl2::FindItemData(DWORD dwData)
{
    const int nCount = GetItemCount();
    for (int i = 0; i < nCount; ++i) {
        // The item data is compared against a DWORD, so only its low 32 bits are matched.
        if (GetItemData(i) == dwData)
            return i;
    }
    return -1;
}

void CNewListCtrl2::SelectOnly(int nRow)
{
    if (nRow >= GetItemCount())
        return;
    // -1 addresses every item: clearing them all is what a negative row asks for.
    SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    if (nRow >= 0)
        SetItemState(nRow, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    // Repaints now rather than waiting for the next paint.
    UpdateWindow();
}

void CNewListCtrl2::EnsureRowVisible(int nRow, BOOL bSelect)
{
    if (nRow < 0 || nRow >= GetItemCount())
        return;
    const int nTop = GetTopIndex();
    // FALSE asks for the row to be fully visible.
    if (nRow < nTop || nRow >= nTop + GetCountPerPage())
        EnsureVisible(nRow, FALSE);
    if (bSelect)
        SelectOnly(nRow);
}

UINT CNewListCtrl2::GetKeyCommand(UINT nKey)
{
    // The Delete and Enter commands take priority, even over Ctrl combinations.
    if (nKey == VK_DELETE && m_nDeleteCommand != 0)
        return m_nDeleteCommand;
    if (nKey == VK_RETURN && m_nEnterCommand != 0)
        return m_nEnterCommand;
    // While Ctrl is held, only copy and paste are looked up and every other key gives 0, including
    // keys in the table.
    if (GetKeyState(VK_CONTROL) < 0) {
        if (nKey == VK_INSERT || nKey == 'C')
            return m_nCopyCommand;
        if (nKey == 'V')
            return m_nPasteCommand;
        return 0;
    }
    if (nKey == VK_INSERT && GetKeyState(VK_SHIFT) < 0 && m_nPasteCommand != 0)
        return m_nPasteCommand;
    KeyCommandTable& table = m_KeyCommands;
    // The index of the last key is cached: a held key repeating WM_KEYDOWN skips Find, and a
    // missed lookup is retried.
    if (nKey != table.m_dwLastKey || table.m_nLastIndex < 0) {
        table.m_dwLastKey = nKey;
        table.m_nLastIndex = table.m_Keys.Find(nKey);
    }
    return table.GetCommandAt(table.m_nLastIndex);
}

BOOL CNewListCtrl2::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN && pMsg->hwnd == m_hWnd) {
        // wParam holds the virtual key code.
        const UINT nCommand = GetKeyCommand(static_cast<UINT>(pMsg->wParam));
        CWnd* pParent = GetParent();
        if (nCommand != 0 && pParent != nullptr) {
            // Posting lets the command run after this key message is finished; returning TRUE
            // keeps the key from the list view.
            pParent->PostMessage(WM_COMMAND, nCommand, 0);
            return TRUE;
        }
    }
    return CListCtrl::PreTranslateMessage(pMsg);
}

BOOL CNewListCtrl2::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const auto* pHeader = reinterpret_cast<const NMHDR*>(lParam);
    // The flag is set before the base handler runs, so no fit follows the drag.
    if (pHeader->code == HDN_BEGINTRACKA || pHeader->code == HDN_BEGINTRACKW)
        m_bDividerDragged = TRUE;
    const BOOL bResult = CListCtrl::OnNotify(wParam, lParam, pResult);
    // After a drag the strip takes the view's actual widths.
    if ((pHeader->code == HDN_ENDTRACKA || pHeader->code == HDN_ENDTRACKW) && m_pColumnWnd != nullptr) {
        for (int i = 0; i < m_nColumnCount; ++i)
            m_pColumnWnd->SetColumnWidth(i, GetColumnWidth(i));
        if (m_pColumnWnd->m_hWnd != nullptr)
            m_pColumnWnd->Invalidate();
    }
    return bResult;
}

void CNewListCtrl2::OnSize(UINT nType, int cx, int cy)
{
    CListCtrl::OnSize(nType, cx, cy);
    CRect rcWindow;
    GetWindowRect(&rcWindow);
    // Size messages that leave the window rectangle unchanged are ignored.
    if (rcWindow == m_rcLastWindow)
        return;
    m_rcLastWindow = rcWindow;
    // Posted so the fit runs after the list view finishes its own size handling, carrying the new
    // client size.
    PostMessage(UM_LISTRELAYOUT, static_cast<WPARAM>(cx), cy);
}

LRESULT CNewListCtrl2::OnListRelayout(WPARAM wParam, LPARAM lParam)
{
    if (m_nColumnCount > 0 && !m_Widths.empty())
        FitColumnsToClient(static_cast<int>(wParam), static_cast<int>(lParam));
    return 0;
}

void CNewListCtrl2::OnHScroll(UINT, UINT, CScrollBar*)
{
    // The list view scrolls first, so the position read afterwards is the new one.
    Default();
    if (m_pColumnWnd == nullptr)
        return;
    m_pColumnWnd->m_nOffset = GetScrollPos(SB_HORZ);
    if (m_pColumnWnd->m_hWnd != nullptr) {
        m_pColumnWnd->Invalidate();
        m_pColumnWnd->UpdateWindow();
    }
}

void CNewListCtrl2::OnVScroll(UINT, UINT, CScrollBar*)
{
    Default();
    // Only while the left button is down, as when the thumb is dragged.
    if (m_bRepaintWhileScrolling && GetKeyState(VK_LBUTTON) < 0) {
        Invalidate();
        UpdateWindow();
    }
}

BOOL CNewListCtrl2::OnMouseWheel(UINT, short, CPoint pt)
{
    ScreenToClient(&pt);
    CRect rcClient;
    GetClientRect(&rcClient);
    // Outside the client the wheel is swallowed: TRUE is returned without default handling.
    if (rcClient.PtInRect(pt))
        Default();
    return TRUE;
}

void CNewListCtrl2::OnDestroy()
{
    // Must come before the base OnDestroy, while m_hWnd still lets the view drop its pointer.
    DropOwnImageList();
    CListCtrl::OnDestroy();
}

void CNewListCtrl2::OnColumnClick(NMHDR* pNMHDR, LRESULT* pResult)
{
    m_nSortColumn = reinterpret_cast<NMLISTVIEW*>(pNMHDR)->iSubItem;
    SortBySortColumn();
    *pResult = 0;
}

void CNewListCtrl2::OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult)
{
    const auto* pChange = reinterpret_cast<const NMLISTVIEW*>(pNMHDR);
    *pResult = 0;
    // XOR of the old and new states tells whether LVIS_SELECTED flipped.
    const BOOL bSelection = ((pChange->uOldState ^ pChange->uNewState) & LVIS_SELECTED) != 0;
    const BOOL bState = (pChange->uChanged & LVIF_STATE) != 0;
    // A changed text or item data, as a fill sends for every cell, posts nothing: the parent and
    // the id are looked up only when there is something to post.
    if (!bSelection && !bState)
        return;
    CWnd* pParent = GetParent();
    const LPARAM nId = GetDlgCtrlID();
    if (pParent != nullptr) {
        if (bSelection) {
            // A deselection posts -1 as the item.
            const int nItem = (pChange->uNewState & LVIS_SELECTED) ? pChange->iItem : -1;
            // The control id in lParam lets a parent with several lists tell them apart.
            pParent->PostMessage(UM_LISTSELCHANGE, static_cast<WPARAM>(nItem), nId);
        }
        if (bState)
            pParent->PostMessage(UM_LISTSTATECHANGE, static_cast<WPARAM>(pChange->iItem), nId);
    }
}

void CNewListCtrl2::OnRightClick(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    if (m_nMenuId == 0)
        return;
    CPoint ptCursor;
    ::GetCursorPos(&ptCursor);
    CPoint ptClient = ptCursor;
    ScreenToClient(&ptClient);
    // Marks the row under the cursor, or -1 when there is none, before the menu opens.
    SetSelectionMark(HitTest(ptClient));
    ShowContextMenu(ptCursor);
}

void CNewListCtrl2::ShowContextMenu(CPoint ptScreen)
{
    CWnd* pTarget = m_pMenuTarget != nullptr ? m_pMenuTarget : GetParent();
    // The classic style builds the menu from the resource; other styles use TrackListContextMenu.
    if (ThemeMetrics[THEME_METRIC_UI_STYLE] <= THEME_UI_CLASSIC) {
        CMenu menu;
        if (!menu.LoadMenu(m_nMenuId))
            return;
        CMenu* pPopup = menu.GetSubMenu(0);
        if (pPopup == nullptr)
            return;
        CFrameMenuHost* pHost = m_bFrameMenu ? dynamic_cast<CFrameMenuHost*>(GetParentFrame()) : nullptr;
        if (pHost != nullptr) {
            // The tracked menu is set only while TrackPopupMenu runs and is cleared after it
            // returns.
            pHost->m_pTrackedMenu = pPopup;
            pHost->PrepareMenu(pPopup, FALSE);
        } else {
            TranslateMenu(&menu);
        }
        pPopup->TrackPopupMenu(TPM_LEFTBUTTON, ptScreen.x, ptScreen.y, pTarget);
        if (pHost != nullptr)
            pHost->m_pTrackedMenu = nullptr;
        return;
    }
    // The last argument is false for a list on a frame page, whose flat menu is shown without
    // updating its command states.
    TrackListContextMenu(m_nMenuId, ptScreen, pTarget, !m_bFrameMenu);
}
