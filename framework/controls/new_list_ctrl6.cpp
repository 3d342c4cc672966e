/*
 * Turns a dialog's list view into an owner-drawn virtual list whose rows live in m_Rows: one
 * string array per column, a display order m_Order, and per-stored-row flags and images.
 * SubclassList sets the owner-data style, so the list view asks OnGetDispInfo for texts, images
 * and check states, while DrawItem paints each cell itself, picking colours from selection, row
 * background, flag colour index and markup tags. Column widths are kept in m_Widths, filled by
 * AutoSizeColumns or SetColumnWidthsInChars, and stretched to the client width by
 * FitColumnsToClient, which also runs after a size change through a posted UM_LISTRELAYOUT. The
 * static FontSize and AvgCharWidth are shared by all instances and filled lazily by GetRowHeight.
 * Selection, state changes and context-menu requests reach the parent as posted messages.
 */
#include "framework/controls/new_list_ctrl6.h"

#include <algorithm>
#include <cstring>

#include "framework/base/color_arithmetic.h"
#include "framework/base/system_helpers.h"
#include "framework/base/translate_menu.h"
#include "framework/controls/column_wnd.h"
#include "framework/controls/image_list_loading.h"
#include "framework/controls/list_context_menu.h"
#include "framework/controls/list_messages.h"
#include "framework/controls/theme_tables.h"
#include "resources/resource.h"

namespace {

// Font sizes at which the icon size steps up; IconSizeFor maps sizes up to 90 to 16 pixels, up to
// 100 to 20 and larger ones to 24.
constexpr int nDefaultFontSize = 90;
constexpr int nMediumFontSize = 100;
constexpr int nSmallIcon = 16;
constexpr int nMediumIcon = 20;
constexpr int nLargeIcon = 24;
/// Pixels added to the text height, besides a sixth of it, so rows never crowd.
constexpr int nRowTextPadding = 6;

// The defaults for a column without a colour of its own; crOnDarkText is the text on dark row
// backgrounds, crDropLine the dotted drop-target line.
constexpr COLORREF crDefaultBack = RGB(255, 255, 255);
constexpr COLORREF crDefaultText = RGB(0x14, 0x14, 0x14);
constexpr COLORREF crOnDarkText = RGB(255, 255, 255);
constexpr COLORREF crDropLine = RGB(0x14, 0x50, 0xA0);
/// Rows whose background is brighter than this get dark text, the others white text.
constexpr int nDarkBackgroundLuminance = 150;

/// The row and markup colours by index; indices from kRowColors' size on give the light grey.
constexpr COLORREF kRowColors[] = {RGB(0x14, 0x14, 0x14), RGB(0xA4, 0x00, 0x00), RGB(0x00, 0x90, 0x20),
                                   RGB(0x6E, 0x6E, 0x6E), RGB(0x00, 0x20, 0x90), RGB(0x5D, 0x0E, 0x83),
                                   RGB(0xC8, 0xC8, 0xC8)};
// Indices into kRowColors; the light grey is the last entry and the cap used by RowColor, and the
// grey index also picks the grey rating image.
constexpr int nLightGreyIndex = 6;
constexpr int nRedIndex = 1;
constexpr int nGreenIndex = 2;
constexpr int nGreyIndex = 3;

/// The markup tags in the order they are looked for, with their colour indices.
struct MarkupTag {
    // Searched anywhere in the cell text with CString::Find; nColor indexes kRowColors.
    const char* pszTag;
    int nColor;
};
// Only the first tag found in this order is removed and applied, so a cell holding both "<red>"
// and "<gray>" is drawn red and still shows "<gray>".
constexpr MarkupTag kMarkupTags[] = {{"<red>", nRedIndex}, {"<gray>", nGreyIndex}, {"<green>", nGreenIndex}};

/// Extra width of column 0 for the check box, and the fixed parts of the widths.
constexpr int nCheckBoxColumnExtra = 20;
// Header widths are characters times AvgCharWidth plus 25, cell widths plus 5;
// SetColumnWidthsInChars adds 14, and 30 more for column 0.
constexpr int nHeaderTextExtra = 25;
constexpr int nCellTextExtra = 5;
constexpr int nCharsExtra = 14;
constexpr int nFirstColumnCharsExtra = 30;
/// The stretch column keeps this much clear of the right edge.
constexpr int nStretchMargin = 2;
/// Text inset of the columns after the first.
constexpr int nCellTextInset = 5;
// The drop line stops this many pixels short of each end of the row.
constexpr int nDropLineInset = 5;

/// List-view state images: unchecked and checked.
constexpr UINT nStateImageMask = 0xF000;
// The list view's state-image values for images 1 and 2, the unchecked and checked boxes.
constexpr UINT nStateUnchecked = 0x1000;
constexpr UINT nStateChecked = 0x2000;

// Check states run 0..2; SetCheckState clamps into that range.
constexpr int nCheckStates = 3;
/// The check image of state 0 on an enabled list; states 1 and 2 follow it.
constexpr int nFirstEnabledCheckImage = 6;
/// The check box is four fifths of the text height, at least this size.
constexpr int nMinCheckSize = 16;
/// The rating image shown for grey rows.
constexpr int nGreyRatingImage = 1;

// For example 90 gives 16, 95 gives 20 and 120 gives 24.
int IconSizeFor(int nFontSize)
{
    return nFontSize <= nDefaultFontSize ? nSmallIcon : nFontSize <= nMediumFontSize ? nMediumIcon : nLargeIcon;
}

// Indices past the table are capped, so 9 yields the light grey of index 6.
COLORREF RowColor(int nIndex)
{
    return kRowColors[std::min(nIndex, nLightGreyIndex)];
}

/// The check square of the given size at the left of the item, vertically centred.
CRect CheckSquare(const CRect& rcItem, int nCheckSize)
{
    // The max keeps the square from starting above the item when the item is shorter than the box;
    // a 20-pixel item with a 16-pixel box puts the top 2 pixels down.
    const int nTop = rcItem.top + std::max(0, (rcItem.Height() - nCheckSize) / 2);
    return CRect(rcItem.left, nTop, rcItem.left + nCheckSize, nTop + nCheckSize);
}

} // namespace

// Shared by every instance; -1 means not yet known. FontSize falls back to the default size
// wherever it is read, and AvgCharWidth is filled only by GetRowHeight.
int CNewListCtrl6::FontSize = -1;
int CNewListCtrl6::AvgCharWidth = -1;

IMPLEMENT_DYNAMIC(CNewListCtrl6, CListCtrl)

BEGIN_MESSAGE_MAP(CNewListCtrl6, CListCtrl)
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_MESSAGE(UM_LISTRELAYOUT, &CNewListCtrl6::OnRelayout)
    ON_WM_SIZE()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
    ON_MESSAGE(WM_SETFONT, &CNewListCtrl6::OnSetFont)
    ON_NOTIFY_REFLECT(LVN_GETDISPINFOA, &CNewListCtrl6::OnGetDispInfo)
    ON_NOTIFY_REFLECT(LVN_COLUMNCLICK, &CNewListCtrl6::OnColumnClick)
    ON_NOTIFY_REFLECT(NM_RCLICK, &CNewListCtrl6::OnRightClick)
    ON_NOTIFY_REFLECT(LVN_ODFINDITEMA, &CNewListCtrl6::OnFindItem)
    ON_NOTIFY_REFLECT(LVN_ITEMCHANGED, &CNewListCtrl6::OnItemChanged)
END_MESSAGE_MAP()

CNewListCtrl6::CNewListCtrl6()
    : m_crBack(crDefaultBack), m_crText(crDefaultText), m_nImageStrip(GetThemeResourceId(THEME_RES_ICON_STRIP_SMALL)),
      m_nImageStripLarge(GetThemeResourceId(THEME_RES_ICON_STRIP_LARGE))
{
    // Empty, so the first OnSize that sees a real window rectangle posts a relayout.
    m_rcLast.SetRectEmpty();
    TEXTMETRIC tm {};
    // Measured with the default size while FontSize is unset; the box is four fifths of the text
    // height, at least 16, so a 25-pixel text height gives a 20-pixel box.
    GetFontTextMetrics(tm, FontSize < 0 ? nDefaultFontSize : FontSize, GetDialogFontName());
    m_nCheckSize = std::max(nMinCheckSize, int(tm.tmHeight) * 4 / 5);
    // Scaled on the key colour, so the box edges stay transparent at any size.
    LoadThemedImageList(&m_CheckImages, IDB_CHECK_BOX_IMAGES, BITMAP_KEY_COLOR, m_nCheckSize);
}

CNewListCtrl6::~CNewListCtrl6()
{
    // Releases the image lists and the font this control created.
    m_CheckImages.DeleteImageList();
    m_RatingImages.DeleteImageList();
    m_ImageList2.DeleteImageList();
    m_ImageList.DeleteImageList();
    m_Font.DeleteObject();
}

// Deletes the object after its window is gone when m_bAutoDelete is set; it must not be used after
// this returns in that case.
void CNewListCtrl6::PostNcDestroy()
{
    CListCtrl::PostNcDestroy();
    if (m_bAutoDelete) {
        m_bAutoDelete = FALSE;
        delete this;
    }
}

// The check-box flag is taken from the extended style before it is changed, so it reflects the
// template; the added owner-data style means all rows come from m_Rows through OnGetDispInfo and
// DrawItem.
BOOL CNewListCtrl6::SubclassList(UINT nID, CWnd* pParent)
{
    if (!SubclassDlgItem(nID, pParent))
        return FALSE;
    ModifyStyle(WS_BORDER, LVS_OWNERDATA | LVS_SHOWSELALWAYS);
    const DWORD dwExStyle = GetExtendedStyle();
    SetExtendedStyle(dwExStyle | LVS_EX_FULLROWSELECT | LVS_EX_SUBITEMIMAGES | LVS_EX_GRIDLINES);
    m_bSubclassed = TRUE;
    m_bCheckBoxes = (dwExStyle & LVS_EX_CHECKBOXES) != 0;
    if (FontSize < 0)
        FontSize = nDefaultFontSize;
    // The old font is released first, and WM_SETFONT is sent only when the new one was created,
    // which makes OnSetFont re-announce the size so rows are measured again.
    m_Font.DeleteObject();
    if (m_Font.CreateUiFont(FontSize, GetDialogFontName()))
        SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_Font.GetSafeHandle()), TRUE);
    return TRUE;
}

// Besides the height, fills AvgCharWidth, which column widths and padding need. The height is the
// largest of icon size, text height and text height plus external leading plus 6, then plus a
// sixth of the text height; size 90 with height 16 and no leading gives max(16, 16, 22) + 2 = 24.
int CNewListCtrl6::GetRowHeight()
{
    if (FontSize < 0)
        FontSize = nDefaultFontSize;
    TEXTMETRIC tm {};
    GetFontTextMetrics(tm, FontSize, GetDialogFontName());
    AvgCharWidth = tm.tmAveCharWidth;
    const int nText = tm.tmHeight;
    return std::max({IconSizeFor(FontSize), nText, nText + int(tm.tmExternalLeading) + nRowTextPadding}) + nText / 6;
}

// Owner-drawn rows all take this one height.
void CNewListCtrl6::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    lpMeasureItemStruct->itemHeight = static_cast<UINT>(GetRowHeight());
}

LRESULT CNewListCtrl6::OnSetFont(WPARAM, LPARAM)
{
    // The default handler applies the font first; then a WM_WINDOWPOSCHANGED carrying the
    // unchanged window size is sent, with flags saying nothing moved or changed order.
    const LRESULT lResult = Default();
    // The list view asks for the row height again only when its size is announced.
    CRect rcWindow;
    GetWindowRect(&rcWindow);
    WINDOWPOS pos {};
    pos.hwnd = m_hWnd;
    pos.cx = rcWindow.Width();
    pos.cy = rcWindow.Height();
    pos.flags = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER;
    SendMessage(WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
    return lResult;
}

// The four per-column arrays grow together, one entry each, so a column index valid in one is
// valid in all; the width stays 0 until a sizing call fills it.
void CNewListCtrl6::AddColumnDefaults()
{
    m_SortTypes.Add(0);
    m_ColumnBack.Add(m_crBack);
    m_ColumnText.Add(m_crText);
    m_Widths.Add(0);
}

// Leaves exactly one column in the list view, in m_Rows and in each per-column array, with no
// rows, no stretch column and the sort column at 0.
void CNewListCtrl6::ResetRows()
{
    // m_bRedraw is cleared during the teardown and restored at the end; SelectOnly and
    // OnColumnClick check it before repainting.
    const BOOL bRedraw = m_bRedraw;
    m_bRedraw = FALSE;
    m_Rows.RemoveAllRows();
    SetItemCountEx(0, LVSICF_NOINVALIDATEALL);
    const int nListColumns = GetHeaderCtrl() != nullptr ? GetHeaderCtrl()->GetItemCount() : 0;
    // Deletes from the last column down to 1 so remaining indices do not shift; column 0 is kept,
    // and each deleted column's string array is freed.
    for (int nColumn = nListColumns - 1; nColumn >= 1; --nColumn) {
        DeleteColumn(nColumn);
        if (nColumn < m_Rows.GetColumnCount()) {
            delete static_cast<CStringArray*>(m_Rows.m_Columns[nColumn]);
            m_Rows.m_Columns.RemoveAt(nColumn);
        }
    }
    // m_Rows may hold more columns than the list view showed; those are freed here too.
    while (m_Rows.GetColumnCount() > 1) {
        const int nLast = m_Rows.GetColumnCount() - 1;
        delete static_cast<CStringArray*>(m_Rows.m_Columns[nLast]);
        m_Rows.m_Columns.RemoveAt(nLast);
    }
    // A list with no column at all gets an empty column 0.
    if (nListColumns == 0)
        InsertColumn(0, "");
    if (m_Rows.GetColumnCount() == 0)
        m_Rows.AddColumn();
    m_nColumns = 1;
    m_SortTypes.RemoveAll();
    m_ColumnBack.RemoveAll();
    m_ColumnText.RemoveAll();
    m_Widths.RemoveAll();
    AddColumnDefaults();
    m_nStretchColumn = -1;
    if (m_pColumnWnd != nullptr)
        m_pColumnWnd->Reset();
    // With one column left this resets any sort column other than 0.
    if (m_nSortColumn < 0 || m_nSortColumn >= m_nColumns)
        m_nSortColumn = 0;
    m_bRedraw = bRedraw;
    // The item count is set again once painting is allowed.
    if (m_bRedraw)
        SetItemCountEx(0, LVSICF_NOINVALIDATEALL);
    Invalidate();
}

BOOL CNewListCtrl6::SetColumnHeader(int nColumn, const char* pszText)
{
    // Throws for a column outside the per-column arrays; sort type and alignment are reset to 0
    // and left both here and in m_pColumnWnd.
    if (nColumn < 0 || nColumn >= m_SortTypes.GetSize())
        AfxThrowInvalidArgException();
    m_SortTypes[nColumn] = 0;
    LVCOLUMNA column {};
    column.mask = LVCF_FMT | LVCF_TEXT | LVCF_SUBITEM;
    column.fmt = LVCFMT_LEFT;
    column.pszText = const_cast<LPSTR>(pszText);
    column.iSubItem = nColumn;
    if (!SetColumn(nColumn, &column))
        return FALSE;
    if (m_pColumnWnd != nullptr)
        m_pColumnWnd->SetAlignment(nColumn, 0);
    return TRUE;
}

void CNewListCtrl6::AutoSizeColumns()
{
    // Called only for its side effect of setting AvgCharWidth.
    if (AvgCharWidth < 0)
        GetRowHeight();
    CHeaderCtrl* pHeader = GetHeaderCtrl();
    for (int nColumn = 0; nColumn < m_nColumns && nColumn < m_Widths.GetSize(); ++nColumn) {
        int nWidth = 0;
        if (pHeader != nullptr) {
            // Header texts are read into a 256-byte buffer, so longer ones are measured truncated.
            char szText[256] = "";
            HDITEMA item {};
            item.mask = HDI_TEXT;
            item.pszText = szText;
            item.cchTextMax = sizeof(szText);
            pHeader->GetItem(nColumn, &item);
            // Widths count characters times the average width, markup tags included: header "Name"
            // at 7 pixels is 4 * 7 + 25 = 53, a 10-character cell 75, and the widest wins.
            nWidth = int(std::strlen(szText)) * AvgCharWidth + nHeaderTextExtra;
        }
        if (nColumn < m_Rows.GetColumnCount()) {
            const CStringArray& cells = m_Rows.GetColumn(nColumn);
            for (INT_PTR i = 0; i < cells.GetSize(); ++i)
                nWidth = std::max(nWidth, cells[i].GetLength() * AvgCharWidth + nCellTextExtra);
        }
        if (m_pColumnWnd != nullptr)
            nWidth = std::max(nWidth, (m_pColumnWnd->GetText(nColumn) + "XX").GetLength() * AvgCharWidth +
                                          nCellTextExtra);
        // Column 0 gets 20 pixels more for the check box; FitColumnsToClient then stretches the
        // result.
        if (nColumn == 0 && m_bCheckBoxes)
            nWidth += nCheckBoxColumnExtra;
        m_Widths[nColumn] = static_cast<UINT>(nWidth);
    }
    FitColumnsToClient(-1, -1);
    Update(0);
}

void CNewListCtrl6::SetColumnWidthsInChars(const int* pChars)
{
    // A null array falls back to measuring the texts; otherwise it must have an entry for each
    // column.
    if (pChars == nullptr) {
        AutoSizeColumns();
        return;
    }
    if (AvgCharWidth < 0)
        GetRowHeight();
    for (int nColumn = 0; nColumn < m_nColumns && nColumn < m_Widths.GetSize(); ++nColumn) {
        // For 10 characters at 7 pixels: 84, and column 0 adds 30 (and 20 more with check boxes),
        // giving 114 or 134.
        int nWidth = AvgCharWidth * pChars[nColumn] + nCharsExtra;
        if (nColumn == 0)
            nWidth += nFirstColumnCharsExtra + (m_bCheckBoxes ? nCheckBoxColumnExtra : 0);
        m_Widths[nColumn] = static_cast<UINT>(nWidth);
    }
    FitColumnsToClient(-1, -1);
    Update(0);
}

// Widens columns only; when the summed widths already fill the space they are set as stored and
// the list scrolls sideways.
void CNewListCtrl6::FitColumnsToClient(int cx, int cy)
{
    const int nColumns = std::min(m_nColumns, int(m_Widths.GetSize()));
    // Does nothing once the user has dragged a header divider (see OnNotify), or with no columns
    // or all widths zero.
    if (nColumns <= 0 || m_bUserSized)
        return;
    long long nSum = 0;
    for (int i = 0; i < nColumns; ++i)
        nSum += m_Widths[i];
    if (nSum == 0)
        return;
    // A negative cx or cy means the client rectangle is measured here instead of taking the size
    // passed by OnRelayout.
    int nWidth = cx;
    if (cx < 0 || cy < 0) {
        CRect rcClient;
        GetClientRect(&rcClient);
        nWidth = rcClient.Width();
    }
    if (nWidth == 0)
        return;
    // Room is left for a vertical scroll bar whether or not one is shown.
    const int nAvailable = nWidth - GetSystemMetrics(SM_CXVSCROLL);
    if (m_pColumnWnd != nullptr) {
        // The column window restarts at offset 0 and shows at most CColumnWnd::MAX_COLUMNS
        // columns.
        m_pColumnWnd->m_nOffset = 0;
        m_pColumnWnd->SetColumnCount(std::min(nColumns, CColumnWnd::MAX_COLUMNS));
    }
    CHeaderCtrl* pHeader = GetHeaderCtrl();
    const BOOL bHeaderShown = pHeader != nullptr && pHeader->IsWindowVisible();
    // Repaints of list and visible header are held until all widths are set, then both are
    // invalidated.
    SetRedraw(FALSE);
    if (bHeaderShown)
        pHeader->SetRedraw(FALSE);
    for (int i = 0; i < nColumns; ++i) {
        int nNew = int(m_Widths[i]);
        // Without a stretch column every column is scaled by available / sum, truncated; with one,
        // only it takes the surplus less 2. Widths 100 and 200 in 600 pixels give 200 and 400, or
        // with column 1 stretching 100 and 498.
        if (nSum < nAvailable) {
            if (m_nStretchColumn == -1)
                nNew = int(double(m_Widths[i]) * nAvailable / double(nSum));
            else if (i == m_nStretchColumn)
                nNew = std::max(0, int(m_Widths[i] + (nAvailable - nSum - nStretchMargin)));
        }
        if (GetColumnWidth(i) != nNew)
            SetColumnWidth(i, nNew);
        if (m_pColumnWnd != nullptr)
            m_pColumnWnd->SetColumnWidth(i, nNew);
    }
    SetRedraw(TRUE);
    Invalidate();
    if (m_pColumnWnd != nullptr && m_pColumnWnd->m_hWnd != nullptr)
        m_pColumnWnd->Invalidate();
    if (bHeaderShown) {
        pHeader->SetRedraw(TRUE);
        pHeader->Invalidate();
    }
}

void CNewListCtrl6::EnsureRowVisible(int nRow)
{
    // Out-of-range rows are ignored; the list scrolls only when the row is off the page, then the
    // row becomes the sole selection and the window repaints at once.
    if (nRow < 0 || nRow >= GetItemCount())
        return;
    const int nTop = GetTopIndex();
    if (nRow < nTop || nRow >= nTop + GetCountPerPage())
        EnsureVisible(nRow, FALSE);
    SelectOnly(nRow);
    RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
}

void CNewListCtrl6::SelectOnly(int nRow)
{
    const int nCount = GetItemCount();
    // A row past the end changes nothing, while a negative row deselects every row, since no index
    // matches it.
    if (nRow >= nCount)
        return;
    constexpr UINT nMask = LVIS_SELECTED | LVIS_FOCUSED;
    for (int i = 0; i < nCount; ++i) {
        const UINT nWanted = i == nRow ? nMask : 0;
        // Only rows whose selected or focused bits differ are touched.
        if (GetItemState(i, nMask) != nWanted)
            SetItemState(i, nWanted, nMask);
    }
    if (m_bRedraw && nCount > 0)
        RedrawItems(0, nCount - 1);
}

int CNewListCtrl6::GetFirstSelected() const
{
    return GetNextItem(-1, LVNI_SELECTED);
}

// Display rows differ from stored rows after a sort; m_Order maps one to the other. Throws for an
// out-of-range display row.
int CNewListCtrl6::CheckedStoredRow(int nDisplayRow) const
{
    if (nDisplayRow < 0 || nDisplayRow >= m_Rows.GetRowCount())
        AfxThrowInvalidArgException();
    return static_cast<int>(m_Rows.m_Order[nDisplayRow]);
}

UINT CNewListCtrl6::RowFlags(int nDisplayRow) const
{
    // Unlike CheckedStoredRow this returns 0 for an out-of-range row, since the list view may ask
    // about any index; stored rows without flags also read as 0.
    if (nDisplayRow < 0 || nDisplayRow >= m_Rows.GetRowCount())
        return 0;
    return m_Rows.m_Flags.GetAtOrZero(static_cast<int>(m_Rows.m_Order[nDisplayRow]));
}

int CNewListCtrl6::GetCheckState(int nDisplayRow) const
{
    const int nStored = CheckedStoredRow(nDisplayRow);
    return int((m_Rows.m_Flags.GetAtOrZero(nStored) & LIST_ROW_CHECK_MASK) >> LIST_ROW_CHECK_SHIFT);
}

void CNewListCtrl6::SetCheckState(int nDisplayRow, int nState)
{
    const int nStored = CheckedStoredRow(nDisplayRow);
    // Only the check bits change; 5 is stored as 2 and -1 as 0.
    const UINT nBits = static_cast<UINT>(std::clamp(nState, 0, nCheckStates - 1)) << LIST_ROW_CHECK_SHIFT;
    m_Rows.m_Flags.SetAt(nStored, (m_Rows.m_Flags.GetAtOrZero(nStored) & ~UINT(LIST_ROW_CHECK_MASK)) | nBits);
}

BOOL CNewListCtrl6::IsRowIndented(int nDisplayRow) const
{
    return (m_Rows.m_Flags.GetAtOrZero(CheckedStoredRow(nDisplayRow)) & LIST_ROW_INDENT) != 0;
}

// Replaces every flag bit, check and colour bits included, then repaints just that row.
void CNewListCtrl6::SetRowFlags(int nDisplayRow, UINT nFlags)
{
    m_Rows.m_Flags.SetAt(CheckedStoredRow(nDisplayRow), nFlags);
    if (m_bRedraw && IsWindowVisible())
        RedrawItems(nDisplayRow, nDisplayRow);
}

int CNewListCtrl6::UpdateIconSize()
{
    if (FontSize < 0)
        FontSize = nDefaultFontSize;
    TEXTMETRIC tm {};
    GetFontTextMetrics(tm, FontSize, GetDialogFontName());
    // The larger of text height and the size for the font: size 100 with an 18-pixel text gives
    // 20, with a 22-pixel text 22.
    m_nIconSize = std::max(int(tm.tmHeight), IconSizeFor(FontSize));
    return m_nIconSize;
}

// Built lazily by DrawItem; the large strip is preferred, images are composed on the list
// background at the icon size, and the second list exists only with m_nImageStrip2 set.
void CNewListCtrl6::CreateImageLists()
{
    m_ImageList.DeleteImageList();
    m_ImageList2.DeleteImageList();
    UpdateIconSize();
    const UINT nStrip = m_nImageStripLarge != 0 ? m_nImageStripLarge : m_nImageStrip;
    LoadThemedImageList(&m_ImageList, nStrip, m_crBack, m_nIconSize);
    if (m_nImageStrip2 != 0)
        LoadThemedImageList(&m_ImageList2, m_nImageStrip2, m_crBack, m_nIconSize);
}

void CNewListCtrl6::PostCommand(UINT nCommand)
{
    if (CWnd* pParent = GetParent())
        pParent->PostMessage(WM_COMMAND, nCommand, 0);
}

BOOL CNewListCtrl6::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN && pMsg->hwnd == m_hWnd) {
        const UINT nKey = static_cast<UINT>(pMsg->wParam);
        const BOOL bCtrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
        const BOOL bShift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
        UINT nCommand = 0;
        // Ctrl+Insert and Ctrl+C copy, Ctrl+V and Shift+Insert paste; any other Ctrl key finds no
        // command and goes on to the list.
        if (bCtrl) {
            if (nKey == VK_INSERT || nKey == 'C')
                nCommand = m_nCopyCommand;
            else if (nKey == 'V')
                nCommand = m_nPasteCommand;
        } else if (bShift && nKey == VK_INSERT) {
            nCommand = m_nPasteCommand;
        } else {
            // The table index is cached for the last key, so a repeated key skips Find; a failed
            // lookup is retried on the next press.
            if (m_KeyCommands.m_dwLastKey != nKey || m_KeyCommands.m_nLastIndex < 0) {
                m_KeyCommands.m_dwLastKey = nKey;
                m_KeyCommands.m_nLastIndex = m_KeyCommands.m_Keys.Find(nKey);
            }
            nCommand = m_KeyCommands.GetCommandAt(m_KeyCommands.m_nLastIndex);
        }
        // A command of 0, such as an unset copy command, lets the key go on to the list view.
        if (nCommand != 0) {
            PostCommand(nCommand);
            return TRUE;
        }
    }
    return CListCtrl::PreTranslateMessage(pMsg);
}

void CNewListCtrl6::OnGetDispInfo(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    LVITEMA& item = reinterpret_cast<NMLVDISPINFOA*>(pNMHDR)->item;
    const BOOL bRow = item.iItem >= 0 && item.iItem < m_Rows.GetRowCount();
    if ((item.mask & LVIF_TEXT) != 0 && item.pszText != nullptr && item.cchTextMax > 0) {
        const CString strText = bRow && item.iSubItem >= 0 && item.iSubItem < m_Rows.GetColumnCount()
                                    ? m_Rows.GetCellText(item.iItem, item.iSubItem)
                                    : CString();
        // Text is cut to fit with its terminator: a 5-byte buffer gets "abcd" from "abcdefg". Rows
        // or columns outside m_Rows read as empty.
        const int nCopy = std::min(strText.GetLength(), item.cchTextMax - 1);
        std::memcpy(item.pszText, static_cast<LPCSTR>(strText), static_cast<size_t>(nCopy));
        item.pszText[nCopy] = '\0';
    }
    if ((item.mask & LVIF_IMAGE) != 0)
        item.iImage = bRow ? int(m_Rows.m_Images.GetAtOrZero(int(m_Rows.m_Order[item.iItem]))) - 1 : -1;
    if (m_bCheckBoxes) {
        item.mask |= LVIF_STATE;
        item.stateMask = nStateImageMask;
        // Any non-zero check state, the third included, shows as checked in the list view's own
        // state image.
        item.state = (RowFlags(item.iItem) & LIST_ROW_CHECK_MASK) != 0 ? nStateChecked : nStateUnchecked;
    }
}

void CNewListCtrl6::OnFindItem(NMHDR* pNMHDR, LRESULT* pResult)
{
    const NMLVFINDITEMA* pFind = reinterpret_cast<NMLVFINDITEMA*>(pNMHDR);
    *pResult = -1;
    // Only string searches are answered, as a prefix match in the sort column from iStart;
    // anything else reports -1.
    if ((pFind->lvfi.flags & LVFI_STRING) != 0 && pFind->lvfi.psz != nullptr)
        *pResult = m_Rows.FindPrefix(pFind->lvfi.psz, m_nSortColumn, pFind->iStart);
}

void CNewListCtrl6::OnColumnClick(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    const int nColumn = reinterpret_cast<NMLISTVIEW*>(pNMHDR)->iSubItem;
    // Clicks on columns without stored cells or sort settings are ignored.
    if (nColumn < 0 || nColumn >= m_Rows.GetColumnCount() || nColumn >= m_SortTypes.GetSize())
        return;
    m_nSortColumn = nColumn;
    // Rearranges m_Order only; the item count is refreshed and rows repainted just while redraw is
    // on.
    m_Rows.Sort(nColumn, m_SortTypes[nColumn], m_bValueTieBreak);
    if (m_bRedraw) {
        SetItemCountEx(m_Rows.GetRowCount(), LVSICF_NOINVALIDATEALL);
        RedrawItems(0, m_Rows.GetRowCount());
    }
}

void CNewListCtrl6::OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    const NMLISTVIEW* pChange = reinterpret_cast<NMLISTVIEW*>(pNMHDR);
    CWnd* pParent = GetParent();
    if (pParent == nullptr)
        return;
    // wParam carries the row when it is now selected, else -1; lParam the control id.
    const BOOL bSelected = (pChange->uNewState & LVIS_SELECTED) != 0;
    const WPARAM wItem = bSelected ? WPARAM(pChange->iItem) : WPARAM(-1);
    const LPARAM lId = GetDlgCtrlID();
    // Selection change is posted only when the selected bit flipped; every state change posts
    // UM_LISTSTATECHANGE.
    if (bSelected != ((pChange->uOldState & LVIS_SELECTED) != 0))
        pParent->PostMessage(UM_LISTSELCHANGE, wItem, lId);
    if ((pChange->uChanged & LVIF_STATE) != 0)
        pParent->PostMessage(UM_LISTSTATECHANGE, wItem, lId);
}

void CNewListCtrl6::OnRightClick(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    // A menu id of 0 turns right-click menus off.
    if (m_nMenuId == 0)
        return;
    CPoint ptScreen;
    GetCursorPos(&ptScreen);
    CPoint ptClient = ptScreen;
    ScreenToClient(&ptClient);
    // The selection mark moves to the row under the cursor, or -1 over empty space.
    SetSelectionMark(HitTest(ptClient));
    if (m_nMenuId == LIST_MENU_FROM_PARENT) {
        // The parent gets the control id and the screen point packed into lParam, and shows its
        // own menu.
        if (CWnd* pParent = GetParent())
            pParent->PostMessage(UM_LISTCONTEXTMENU, GetDlgCtrlID(), MAKELPARAM(ptScreen.x, ptScreen.y));
        return;
    }
    ShowContextMenu(ptScreen);
}

void CNewListCtrl6::ShowContextMenu(CPoint ptScreen)
{
    // Commands go to m_pMenuTarget when set, else to the parent.
    CWnd* pTarget = m_pMenuTarget != nullptr ? m_pMenuTarget : GetParent();
    // Classic styles use the first submenu of the loaded menu after translating its texts; other
    // styles go through TrackListContextMenu.
    if (GetThemeMetric(THEME_METRIC_UI_STYLE) <= THEME_UI_CLASSIC) {
        CMenu menu;
        if (!menu.LoadMenu(m_nMenuId))
            return;
        TranslateMenu(&menu);
        if (CMenu* pPopup = menu.GetSubMenu(0)) {
            pPopup->TrackPopupMenu(TPM_LEFTBUTTON, ptScreen.x, ptScreen.y, pTarget);
        }
        menu.DestroyMenu();
        return;
    }
    TrackListContextMenu(m_nMenuId, ptScreen, pTarget, !m_bFrameMenu);
}

void CNewListCtrl6::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    const int nItem = static_cast<int>(lpDrawItemStruct->itemID);
    // Calls with no item or only a focus change draw nothing.
    if (lpDrawItemStruct->itemID == UINT(-1) || (lpDrawItemStruct->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) == 0)
        return;
    // Both statics are filled here if a draw comes before any sizing call.
    if (FontSize < 0 || AvgCharWidth < 0) {
        FontSize = nDefaultFontSize;
        GetRowHeight();
    }
    CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
    const BOOL bDropHighlight = (GetItemState(nItem, LVIS_DROPHILITED) & LVIS_DROPHILITED) != 0;
    const UINT nFlags = RowFlags(nItem);
    // Rows past m_Rows get -1 and so no icon.
    const int nStored = nItem < m_Rows.GetRowCount() ? int(m_Rows.m_Order[nItem]) : -1;

    const BOOL bImages = m_nImageStrip != 0 || m_nImageStripLarge != 0;
    if (bImages && m_ImageList.GetSafeHandle() == nullptr)
        CreateImageLists();
    // Rating stars are loaded once, at the icon size, computed first if still 0.
    if (m_nRatingColumn >= 0 && m_RatingImages.GetSafeHandle() == nullptr) {
        if (m_nIconSize == 0)
            UpdateIconSize();
        LoadThemedImageList(&m_RatingImages, IDB_RATING_STARS, m_crBack, m_nIconSize);
    }
    // With 7-pixel characters and 20-pixel icons: max(3, 5) = 5.
    const int nPadding = std::max(AvgCharWidth / 2, m_nIconSize / 4);
    const COLORREF crSelBack = GetThemeColor(THEME_COLOR_SELECTION_BACKGROUND);
    const COLORREF crSelText = GetThemeColor(THEME_COLOR_SELECTION_TEXT);

    // Four fonts are made on each draw and freed at return; the strike variants copy the plain and
    // bold LOGFONTs with lfStrikeOut set.
    CXFont fontNormal;
    CXFont fontBold;
    CXFont fontStrike;
    CXFont fontBoldStrike;
    const CString strFace = GetDialogFontName();
    fontNormal.CreateUiFont(FontSize, strFace);
    fontBold.CreateUiBoldFont(FontSize, strFace);
    LOGFONT lf {};
    fontNormal.GetLogFont(&lf);
    lf.lfStrikeOut = TRUE;
    fontStrike.CreateUiFontIndirect(&lf);
    fontBold.GetLogFont(&lf);
    lf.lfStrikeOut = TRUE;
    fontBoldStrike.CreateUiFontIndirect(&lf);
    // The saved state is restored at the end, so the fonts and pen selected below are deselected
    // before they are destroyed.
    const int nSaved = pDC->SaveDC();
    pDC->SetBkMode(TRANSPARENT);

    CRect rcItem;
    GetItemRect(nItem, &rcItem, LVIR_BOUNDS);
    CRect rcIcon;
    GetItemRect(nItem, &rcIcon, LVIR_ICON);

    const BOOL bSelected = (lpDrawItemStruct->itemState & ODS_SELECTED) != 0;
    const UINT nImageStyle = bSelected ? ILD_SELECTED : ILD_TRANSPARENT;
    const COLORREF crRowBack = m_Rows.GetRowBackground(nItem);
    // A row background counts only when the row is unselected, the colour is not 0 and differs
    // from the list background.
    const BOOL bRowColored = !bSelected && crRowBack != 0 && crRowBack != m_crBack;
    const int nColorIndex = int((nFlags & LIST_ROW_COLOR_MASK) >> LIST_ROW_COLOR_SHIFT);

    for (int nColumn = 0; nColumn < m_nColumns; ++nColumn) {
        LVCOLUMNA column {};
        column.mask = LVCF_FMT;
        GetColumn(nColumn, &column);
        const UINT nAlign = (column.fmt & LVCFMT_JUSTIFYMASK) == LVCFMT_RIGHT    ? DT_RIGHT
                            : (column.fmt & LVCFMT_JUSTIFYMASK) == LVCFMT_CENTER ? DT_CENTER
                                                                                 : DT_LEFT;
        // m_nStrikeColumn -1 strikes every column, otherwise only that one.
        const BOOL bStrike =
            (nFlags & LIST_ROW_STRIKE) != 0 && (m_nStrikeColumn == -1 || m_nStrikeColumn == nColumn);
        const BOOL bBold = (nFlags & LIST_ROW_BOLD) != 0;
        pDC->SelectObject(bBold ? (bStrike ? &fontBoldStrike : &fontBold) : (bStrike ? &fontStrike : &fontNormal));

        CString strText = nColumn < m_Rows.GetColumnCount() ? m_Rows.GetCellText(nItem, nColumn) : CString();
        int nMarkup = 0;
        // Tags are removed wherever they occur; the loop stops at the first match.
        if (m_bMarkup) {
            for (const MarkupTag& tag : kMarkupTags) {
                if (strText.Find(tag.pszTag) >= 0) {
                    strText.Replace(tag.pszTag, "");
                    nMarkup = tag.nColor;
                    break;
                }
            }
        }
        COLORREF crBack = nColumn < m_ColumnBack.GetSize() ? COLORREF(m_ColumnBack[nColumn]) : m_crBack;
        COLORREF crText = nColumn < m_ColumnText.GetSize() ? COLORREF(m_ColumnText[nColumn]) : m_crText;
        // Priority runs selection, row background, flag colour, markup: an unselected row with
        // colour index 1 and "<green>" is drawn red.
        if (bSelected) {
            crBack = crSelBack;
            crText = crSelText;
        } else if (bRowColored) {
            crBack = crRowBack;
            // Backgrounds brighter than 150 get dark text, the rest white.
            crText = GetLuminance(crRowBack) > nDarkBackgroundLuminance ? crDefaultText : crOnDarkText;
        } else if (nColorIndex != 0) {
            crText = RowColor(nColorIndex);
        } else if (nMarkup != 0) {
            crText = RowColor(nMarkup);
        }

        CRect rcCell;
        GetSubItemRect(nItem, nColumn, LVIR_LABEL, rcCell);
        // Column 0's fill starts at the row's left edge with check boxes, else at the icon, so the
        // image area takes the cell colour.
        if (nColumn == 0)
            rcCell.left = m_bCheckBoxes ? rcItem.left : rcIcon.left;
        pDC->FillSolidRect(&rcCell, crBack);
        pDC->SetTextColor(crText);
        int nLeft = rcCell.left;
        if (nColumn == 0 && (nFlags & LIST_ROW_INDENT) != 0)
            nLeft += m_nIconSize + nPadding;
        if (nColumn == 0 && m_bCheckBoxes) {
            const int nState = int((nFlags & LIST_ROW_CHECK_MASK) >> LIST_ROW_CHECK_SHIFT);
            if (m_CheckImages.GetSafeHandle() != nullptr)
                m_CheckImages.Draw(pDC, nFirstEnabledCheckImage + nState,
                                   CPoint(nLeft + m_nCheckSize / 6,
                                          rcCell.top + std::max(0, (rcCell.Height() - m_nCheckSize) / 2)),
                                   ILD_TRANSPARENT);
            nLeft += m_nCheckSize * 3 / 2;
        }
        const int nIconTop = rcCell.top + std::max(0, (rcCell.Height() - m_nIconSize) / 2);

        BOOL bTextMoved = FALSE;
        if (nColumn == m_nRatingColumn && !strText.IsEmpty()) {
            // The first character is the star count and is always cut off: "3Good" shows three
            // stars and "Good"; a non-digit gives 0 and no stars.
            const char szDigit[2] = {strText[0], '\0'};
            const int nRating = atoi(szDigit);
            strText = strText.Mid(1);
            if (nRating > 0 && m_RatingImages.GetSafeHandle() != nullptr) {
                const int nImage = nColorIndex == nGreyIndex || nMarkup == nGreyIndex ? nGreyRatingImage : 0;
                m_RatingImages.SetBkColor(crBack);
                // DrawImageListRow's return value moves the text past the stars plus padding.
                nLeft += DrawImageListRow(&m_RatingImages, pDC, nImage, nImageStyle, nRating, nLeft + nPadding,
                                          nIconTop) +
                         nPadding;
            }
        } else if (nColumn == 0 || nColumn == m_nImage2Column) {
            // Column 0 uses m_Images with m_ImageList; the second image column uses m_Images2 with
            // m_ImageList2, or m_ImageList when that is not loaded.
            const int nImage = nStored < 0                ? -1
                               : nColumn == 0             ? int(m_Rows.m_Images.GetAtOrZero(nStored)) - 1
                                                          : int(m_Rows.m_Images2.GetAtOrZero(nStored)) - 1;
            CImageList* pList =
                nColumn != 0 && m_ImageList2.GetSafeHandle() != nullptr ? &m_ImageList2 : &m_ImageList;
            const BOOL bDrawn = nImage >= 0 && pList->GetSafeHandle() != nullptr;
            if (bDrawn) {
                pList->SetBkColor(crBack);
                pList->Draw(pDC, nImage, CPoint(nLeft, nIconTop), nImageStyle);
            }
            // Column 0 reserves the icon width whenever a strip is set, even without an image, so
            // texts line up; the other image column moves its text only when it drew one.
            if (nColumn == 0) {
                nLeft += (bImages ? m_nIconSize : 0) + nPadding;
            } else if (bDrawn) {
                nLeft += m_nIconSize + nPadding;
                bTextMoved = TRUE;
            }
        }
        CRect rcText = rcCell;
        rcText.left = nLeft;
        // Later columns are inset 5 on the right, and on the left only when nothing was drawn
        // before the text.
        if (nColumn != 0) {
            rcText.right -= nCellTextInset;
            if (nColumn != m_nImage2Column && !bTextMoved && nColumn != m_nRatingColumn)
                rcText.left += nCellTextInset;
        }
        // DT_NOPREFIX shows "&" literally; long texts end in an ellipsis.
        pDC->DrawText(strText, &rcText, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS | nAlign);
    }
    CPen penDrop(PS_DOT, 1, crDropLine);
    // The drop target is marked by a dotted line along the row's top, from the first column to the
    // end of the last.
    if (bDropHighlight && m_nColumns > 0) {
        CRect rcLast;
        GetSubItemRect(nItem, m_nColumns - 1, LVIR_LABEL, rcLast);
        pDC->SelectObject(&penDrop);
        pDC->MoveTo(rcItem.left + nDropLineInset, rcItem.top);
        pDC->LineTo(rcLast.right - nDropLineInset, rcItem.top);
    }
    pDC->RestoreDC(nSaved);
}

BOOL CNewListCtrl6::OnEraseBkgnd(CDC* pDC)
{
    CRect rcClient;
    GetClientRect(&rcClient);
    BOOL bColumnColors = FALSE;
    // Column strips are painted only when some column colour differs from the list background.
    for (INT_PTR i = 0; i < m_ColumnBack.GetSize(); ++i)
        bColumnColors = bColumnColors || COLORREF(m_ColumnBack[i]) != m_crBack;
    const int nSaved = pDC->SaveDC();
    if (bColumnColors) {
        CRect rcHeader;
        CHeaderCtrl* pHeader = GetHeaderCtrl();
        if (pHeader != nullptr && pHeader->IsWindowVisible())
            pHeader->GetWindowRect(&rcHeader);
        // Strips follow the horizontal scroll and start below the header; each is excluded from
        // clipping so the final fill covers only what remains.
        int x = -GetScrollPos(SB_HORZ);
        for (int i = 0; i < m_nColumns && i < m_ColumnBack.GetSize(); ++i) {
            const int nWidth = GetColumnWidth(i);
            const CRect rcColumn(x, rcClient.top + rcHeader.Height(), x + nWidth, rcClient.bottom);
            pDC->FillSolidRect(&rcColumn, COLORREF(m_ColumnBack[i]));
            pDC->ExcludeClipRect(&rcColumn);
            x += nWidth;
        }
    }
    pDC->FillSolidRect(&rcClient, m_crBack);
    pDC->RestoreDC(nSaved);
    return TRUE;
}

void CNewListCtrl6::OnLButtonDown(UINT nFlags, CPoint point)
{
    // A click in the check square changes the stored state; the base handler still runs
    // afterwards, so selection follows the click.
    if (m_bCheckBoxes) {
        const int nRow = HitTest(point);
        if (nRow >= 0 && nRow < m_Rows.GetRowCount()) {
            CRect rcItem;
            GetItemRect(nRow, &rcItem, LVIR_BOUNDS);
            // Indented rows have their square moved right by an icon and a quarter.
            if (IsRowIndented(nRow))
                rcItem.left += m_nIconSize / 4 + m_nIconSize;
            if (CheckSquare(rcItem, m_nCheckSize).PtInRect(point)) {
                const int nState = GetCheckState(nRow);
                // Three-state lists cycle 0, 1, 2, 0; others flip 0 and 1, and state 2 goes to 0.
                SetCheckState(nRow, m_bThreeState ? (nState + 1) % nCheckStates : (nState == 0 ? 1 : 0));
                if (m_bRedraw && IsWindowVisible())
                    RedrawItems(nRow, nRow);
            }
        }
    }
    CListCtrl::OnLButtonDown(nFlags, point);
}

void CNewListCtrl6::OnSize(UINT nType, int cx, int cy)
{
    CListCtrl::OnSize(nType, cx, cy);
    CRect rcWindow;
    GetWindowRect(&rcWindow);
    // The relayout is posted only when the window rectangle changed, so column fitting runs after
    // the list view has finished its own sizing.
    if (rcWindow != m_rcLast) {
        m_rcLast = rcWindow;
        PostMessage(UM_LISTRELAYOUT, static_cast<WPARAM>(cx), cy);
    }
}

LRESULT CNewListCtrl6::OnRelayout(WPARAM wParam, LPARAM lParam)
{
    // Skipped until columns and widths exist.
    if (m_nColumns > 0 && m_Widths.GetSize() > 0)
        FitColumnsToClient(static_cast<int>(wParam), static_cast<int>(lParam));
    return 0;
}

void CNewListCtrl6::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    CListCtrl::OnHScroll(nSBCode, nPos, pScrollBar);
    if (m_pColumnWnd == nullptr)
        return;
    // The column window follows the list's horizontal scroll position and repaints at once.
    m_pColumnWnd->m_nOffset = GetScrollPos(SB_HORZ);
    if (m_pColumnWnd->m_hWnd != nullptr) {
        m_pColumnWnd->Invalidate();
        m_pColumnWnd->UpdateWindow();
    }
}

void CNewListCtrl6::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    CListCtrl::OnVScroll(nSBCode, nPos, pScrollBar);
    // While the thumb is dragged only the rows that scroll in are painted; repaint them all so
    // the owner-drawn rows never show stale parts.
    constexpr int nFirstFullDragVersion = 5;
    // Only for subclassed lists, on systems where GetWindowsVersion reports at least 5, and while
    // the left button is down.
    if (m_bSubclassed && GetWindowsVersion() >= nFirstFullDragVersion && (GetKeyState(VK_LBUTTON) & 0x8000) != 0) {
        Invalidate();
        UpdateWindow();
    }
}

BOOL CNewListCtrl6::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const NMHDR* pHeader = reinterpret_cast<const NMHDR*>(lParam);
    // Once the user starts dragging a header divider, FitColumnsToClient leaves the widths alone
    // while this flag stays set.
    if (pHeader->code == HDN_BEGINTRACKA || pHeader->code == HDN_BEGINTRACKW)
        m_bUserSized = TRUE;
    return CListCtrl::OnNotify(wParam, lParam, pResult);
}
