/*
 * Draws report rows for a list that extends CNewListCtrl3 with per-column text and background
 * colours, strike-through cells, images in subitems and check boxes with up to three states.
 * DrawItem lazily loads the themed icon and check image lists and builds its fonts afresh on every
 * call. Then, for each header column, it parses the cell's tags, fills the background and lays out
 * the check, images, bar or text from left to right. Checks are kept either in the list view's
 * state images or, with m_bItemDataChecks, in two parallel vectors keyed by item data.
 * OnLButtonDown cycles them through SetCheck, and OnEraseBkgnd paints the column colours behind
 * the rows.
 */
#include "framework/controls/new_list_ctrl5.h"

#include <algorithm>
#include <cstdlib>

#include "framework/base/x_font.h"
#include "framework/controls/dc_state_saver.h"
#include "framework/controls/image_list_loading.h"
#include "framework/controls/list_cell_markup.h"
#include "framework/controls/list_columns.h"
#include "framework/controls/list_metrics.h"
#include "framework/controls/theme_tables.h"
#include "framework/controls/tint_palette.h"
#include "resources/resource.h"

IMPLEMENT_DYNAMIC(CNewListCtrl5, CNewListCtrl3)

BEGIN_MESSAGE_MAP(CNewListCtrl5, CNewListCtrl3)
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

namespace {

// Font sizes up to 90 get 16 pixel icons, sizes up to 100 get 20, and anything larger gets 24.
constexpr int kDefaultFontSize = 90;
constexpr int kMediumFontSize = 100;
constexpr int kSmallIcon = 16;
constexpr int kMediumIcon = 20;
constexpr int kLargeIcon = 24;
/// Inset of the texts of the columns after the first.
constexpr int kCellTextInset = 3;
/// The check image stands this far into column 0.
constexpr int kCheckLeft = 2;
/// The square a click toggles the check in, and the height it is centred on.
constexpr int kCheckHitSize = 14;
// The hit square is 14 pixels but centred as if it were 13 high, so in a 20 pixel row its top sits
// 3 pixels down.
constexpr int kCheckHitCentring = 13;
/// The enabled check images follow this index: 6 + state.
constexpr int kFirstEnabledCheckImage = 6;
// States 0, 1 and 2 pick images 6, 7 and 8 of the check strip.
constexpr int kCheckStates = 3;
/// The bar leaves this much of the cell free at top and bottom, and is at least this long.
constexpr int kBarInset = 2;
constexpr int kMinBarLength = 5;
constexpr int kDropLineInset = 5;
/// Bars and row tints come from the tint palette's third row.
constexpr int kTintRow = 16;
// Row tint indices 0 to 7 select palette entries 16 to 23.
constexpr int kTintCount = 8;
// Bars use palette entry 18 for values of zero and up and entry 20 for negative values.
constexpr int kGreenHue = 2;
constexpr int kRedHue = 4;

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kDefaultColumnText = RGB(0x1E, 0x1E, 0x1E);
constexpr COLORREF kGrayText = RGB(0x6E, 0x6E, 0x6E);
constexpr COLORREF kRedText = RGB(0xA4, 0x00, 0x00);
constexpr COLORREF kGreenText = RGB(0x00, 0x90, 0x20);
constexpr COLORREF kDropLine = RGB(0x14, 0x50, 0xA0);

/// List-view state images: unchecked and checked.
constexpr UINT kStateUnchecked = 1;

/// A cell as this list reads it: "<tab>", then "<strike>" or "<b>", then one colour tag.
struct ColoredCell {
    bool bTab = false;
    bool bStrike = false;
    bool bBold = false;
    ListCellColor nColor = LIST_CELL_PLAIN;
    /// Padded with a blank on each side.
    CString strText;
};

ColoredCell ParseColoredCell(CString strText)
{
    ColoredCell cell;
    // Tags are taken in this fixed order, so "<b><tab>x" keeps "<tab>" as text. Strike wins over
    // bold, and the bold tag is then left in the text.
    cell.bTab = TakeMarkupPrefix(strText, "<tab>");
    cell.bStrike = TakeMarkupPrefix(strText, "<strike>");
    if (!cell.bStrike)
        cell.bBold = TakeMarkupPrefix(strText, "<b>");
    if (TakeMarkupPrefix(strText, "<gray>"))
        cell.nColor = LIST_CELL_GRAY;
    else if (TakeMarkupPrefix(strText, "<red>"))
        cell.nColor = LIST_CELL_RED;
    else if (TakeMarkupPrefix(strText, "<green>"))
        cell.nColor = LIST_CELL_GREEN;
    else if (TakeMarkupPrefix(strText, "<blue>"))
        cell.nColor = LIST_CELL_BLUE;
    // The blanks are why DrawItem looks for " <proz>" with a leading space.
    cell.strText = " " + strText + " ";
    return cell;
}

/// The image of a row's cell as the list view keeps it; -1 for none.
int CellImage(CListCtrl* pList, int nRow, int nColumn)
{
    LVITEMA item {};
    item.mask = LVIF_IMAGE;
    item.iItem = nRow;
    item.iSubItem = nColumn;
    // iImage starts at -1, and a failed GetItem also yields -1, so callers only test for a
    // non-negative index.
    item.iImage = -1;
    return pList->GetItem(&item) ? item.iImage : -1;
}

/// The image drawn at x, vertically centred on the rectangle.
void DrawCentred(CImageList* pImages, CDC* pDC, int nImage, int x, const CRect& rc, int nSize, UINT nStyle)
{
    // For a 20 pixel rectangle and a 16 pixel image, the image starts 2 pixels below the top.
    pImages->Draw(pDC, nImage, CPoint(x, rc.top + (rc.Height() - nSize) / 2), nStyle);
}

} // namespace

CNewListCtrl5::CNewListCtrl5()
    : m_nImageStrip(GetThemeResourceId(THEME_RES_ICON_STRIP_SMALL)),
      m_nImageStripLarge(GetThemeResourceId(THEME_RES_ICON_STRIP_LARGE)), m_crRed(kRedText),
      m_crAccent(GetThemeColor(THEME_COLOR_ACCENT_TEXT)), m_crGreen(kGreenText)
{
    // Every colourable column starts with a white background and the default text colour;
    // OnEraseBkgnd treats white as uncoloured.
    std::fill(std::begin(m_ColumnBack), std::end(m_ColumnBack), kWhite);
    std::fill(std::begin(m_ColumnText), std::end(m_ColumnText), kDefaultColumnText);
}

CNewListCtrl5::~CNewListCtrl5()
{
    m_Images.DeleteImageList();
    m_SelectedImages.DeleteImageList();
    m_CheckStateImages.DeleteImageList();
}

void CNewListCtrl5::SetColumnColors(int nColumn, COLORREF crText, COLORREF crBackground)
{
    // Columns outside IsColored's range are ignored and leave the arrays untouched.
    if (!IsColored(nColumn))
        return;
    m_ColumnText[nColumn] = crText;
    m_ColumnBack[nColumn] = crBackground;
}

COLORREF CNewListCtrl5::GetColumnTextColor(int nColumn) const
{
    // Columns outside the colourable range report the same defaults the constructor stores.
    return IsColored(nColumn) ? m_ColumnText[nColumn] : kDefaultColumnText;
}

COLORREF CNewListCtrl5::GetColumnBackColor(int nColumn) const
{
    return IsColored(nColumn) ? m_ColumnBack[nColumn] : kWhite;
}

int CNewListCtrl5::GetCheck(int nRow)
{
    // In item-data mode the state follows the row's item data rather than its position; unknown
    // data reads as 0.
    if (m_bItemDataChecks) {
        const DWORD_PTR dwData = GetItemData(nRow);
        const auto it = std::find(m_CheckKeys.begin(), m_CheckKeys.end(), dwData);
        return it == m_CheckKeys.end() ? 0 : m_CheckStates[static_cast<size_t>(it - m_CheckKeys.begin())];
    }
    // Otherwise the state image index sits in bits 12 to 15, with index 1 unchecked and 2 checked.
    // So index 2 gives 1, and a row with no state image (0) gives 0.
    const int nStateImage = static_cast<int>((GetItemState(nRow, LVIS_STATEIMAGEMASK) & LVIS_STATEIMAGEMASK) >> 12);
    return std::max(0, nStateImage - 1);
}

void CNewListCtrl5::SetCheck(int nRow, int nState)
{
    if (!m_bItemDataChecks) {
        // State nState is stored as state image nState + 1, the inverse of GetCheck's mapping.
        SetItemState(nRow, INDEXTOSTATEIMAGEMASK(UINT(nState) + kStateUnchecked), LVIS_STATEIMAGEMASK);
        return;
    }
    const DWORD_PTR dwData = GetItemData(nRow);
    const auto it = std::find(m_CheckKeys.begin(), m_CheckKeys.end(), dwData);
    // New item data gets an entry appended to the parallel vectors; known data has its state
    // overwritten.
    if (it == m_CheckKeys.end()) {
        m_CheckKeys.push_back(dwData);
        m_CheckStates.push_back(nState);
    } else {
        m_CheckStates[static_cast<size_t>(it - m_CheckKeys.begin())] = nState;
    }
    // The list view's own check only carries the news of the change.
    CListCtrl::SetCheck(nRow, !CListCtrl::GetCheck(nRow));
}

void CNewListCtrl5::CreateIconLists()
{
    // Runs once. With no strip ids at all, nothing is loaded and rows are drawn without images.
    if (m_Images.GetSafeHandle() != nullptr || (m_nImageStrip == 0 && m_nImageStripLarge == 0 && m_nCustomStrip == 0))
        return;
    TEXTMETRIC tm {};
    GetFontTextMetrics(tm, ListFontSize, GetDialogFontName());
    // ListFontSize 100, for example, gives 20 pixel icons, raised to the text height if the text
    // is taller.
    const int nBySize = ListFontSize <= kDefaultFontSize  ? kSmallIcon
                        : ListFontSize <= kMediumFontSize ? kMediumIcon
                                                          : kLargeIcon;
    m_nIconSize = std::max(nBySize, static_cast<int>(tm.tmHeight));
    // The large strip is preferred, then the custom one; the small strip is used only at 16 pixels
    // when no large strip is set. If none is chosen, m_Images stays empty and this runs again on
    // the next draw.
    UINT nStrip = m_nImageStripLarge != 0 ? m_nImageStripLarge : m_nCustomStrip;
    if (m_nIconSize == kSmallIcon && m_nImageStripLarge == 0 && m_nImageStrip != 0)
        nStrip = m_nImageStrip;
    if (nStrip == 0)
        return;
    // Square cells whatever the strip's own cell size, so resampling to the height cuts them right.
    LoadThemedImageList(&m_Images, nStrip, kWhite, m_nIconSize);
    // The second list is built on the selection colour, so DrawItem can swap lists for selected
    // rows.
    LoadThemedImageList(&m_SelectedImages, nStrip, m_crSelection, m_nIconSize);
}

void CNewListCtrl5::CreateCheckImages()
{
    if (m_CheckStateImages.GetSafeHandle() == nullptr)
        LoadThemedImageList(&m_CheckStateImages, IDB_CHECK_BOX_IMAGES, BITMAP_KEY_COLOR, m_nCheckSize);
}

void CNewListCtrl5::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    const int nRow = static_cast<int>(lpDrawItemStruct->itemID);
    if (nRow < 0 || (lpDrawItemStruct->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) == 0)
        return;
    // A negative ListFontSize is replaced by 90 before anything is sized from it.
    if (ListFontSize < 0)
        ListFontSize = kDefaultFontSize;
    CreateIconLists();
    const BOOL bCheckBoxes = (GetExtendedStyle() & LVS_EX_CHECKBOXES) != 0;
    if (bCheckBoxes)
        CreateCheckImages();
    const BOOL bIcons = m_Images.GetSafeHandle() != nullptr;

    const CString strFace = GetDialogFontName();
    CXFont fontNormal;
    CXFont fontBold;
    CXFont fontStrike;
    fontNormal.CreateUiFont(ListFontSize, strFace);
    fontBold.CreateUiBoldFont(ListFontSize, strFace);
    LOGFONT lf {};
    fontNormal.GetLogFont(&lf);
    // The strike font copies the normal font's LOGFONT with only strike-out added.
    lf.lfStrikeOut = TRUE;
    fontStrike.CreateUiFontIndirect(&lf);
    // The gap after each image is a quarter of the icon size, for example 5 pixels for 20 pixel
    // icons.
    const int nGap = m_nIconSize / 4;

    CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
    CDCStateSaver saved(pDC);
    pDC->SetBkMode(TRANSPARENT);
    const BOOL bSelected = (lpDrawItemStruct->itemState & ODS_SELECTED) != 0;
    CImageList* pIcons = bSelected ? &m_SelectedImages : &m_Images;
    const UINT nIconStyle = bSelected ? ILD_SELECTED : ILD_TRANSPARENT;
    // CLR_NONE means no row tint, so the column's own background shows; the tint lookup matches
    // CNewListCtrl3's RowBackground.
    COLORREF crRowTint = CLR_NONE;
    if (m_bRowColors && !bSelected) {
        const int nIndex = GetRowColorIndex(GetItemData(nRow));
        if (m_bFullPalette)
            crRowTint = nIndex < 0 ? kWhite : GetPaletteColor(nIndex);
        else
            crRowTint = nIndex >= 0 && nIndex < kTintCount ? GetPaletteColor(kTintRow + nIndex) : kWhite;
    }

    CRect rcBounds;
    GetItemRect(nRow, &rcBounds, LVIR_BOUNDS);
    const int nColumns = HeaderColumnCount(this);
    for (int nColumn = 0; nColumn < nColumns; ++nColumn) {
        const ColoredCell cell = ParseColoredCell(CNewListCtrl2::GetCellText(nRow, nColumn));
        // Selection beats the row tint, which beats the column colour.
        const COLORREF crBack = bSelected                  ? m_crSelection
                                : crRowTint != CLR_NONE ? crRowTint
                                                           : GetColumnBackColor(nColumn);
        COLORREF crText = bSelected ? m_crSelectionText : GetColumnTextColor(nColumn);
        if (!bSelected && cell.nColor != LIST_CELL_PLAIN) {
            // The array is indexed by the ListCellColor value, so its order must follow that
            // enumeration; the first entry is the column colour.
            const COLORREF tagColors[] = {crText, m_crGreen, m_crRed, kGrayText, m_crAccent};
            crText = tagColors[cell.nColor];
        }

        CRect rcCell;
        GetSubItemRect(nRow, nColumn, LVIR_LABEL, rcCell);
        if (nColumn == 0) {
            CRect rcIcon;
            GetItemRect(nRow, &rcIcon, LVIR_ICON);
            // Column 0 is filled from the row's left edge when checks are shown, and from the icon
            // rectangle otherwise, so the check and image areas share the cell's background.
            rcCell.left = bCheckBoxes ? rcBounds.left : rcIcon.left;
        }
        pDC->FillSolidRect(&rcCell, crBack);
        // The indent is applied after the fill, so the indented space keeps the cell colour; it is
        // one icon plus one gap wide.
        if (cell.bTab)
            rcCell.left += m_nIconSize + nGap;

        if (nColumn > 0) {
            // Subitem images sit half a gap in from the cell's left edge and push the text one
            // icon plus one gap to the right.
            const int nImage = CellImage(this, nRow, nColumn);
            if (bIcons && nImage >= 0) {
                DrawCentred(pIcons, pDC, nImage, rcCell.left + nGap / 2, rcCell, m_nIconSize, nIconStyle);
                rcCell.left += m_nIconSize + nGap;
            }
            rcCell.DeflateRect(kCellTextInset, 0);
        } else {
            if (bCheckBoxes) {
                // Out-of-range states are clamped to 0 to 2 before the image is picked. The text
                // then moves one and a half check widths less one, for example 23 pixels for 16
                // pixel checks.
                const int nCheck = std::clamp(GetCheck(nRow), 0, kCheckStates - 1);
                DrawCentred(&m_CheckStateImages, pDC, kFirstEnabledCheckImage + nCheck, rcCell.left + kCheckLeft, rcCell,
                            m_nCheckSize, ILD_TRANSPARENT);
                rcCell.left += m_nCheckSize + m_nCheckSize / 2 - 1;
            }
            // The icon slot is reserved even for rows without an image, so texts in column 0 line
            // up.
            if (bIcons) {
                const int nImage = GetRowImage(nRow);
                if (nImage >= 0)
                    DrawCentred(pIcons, pDC, nImage, rcCell.left, rcCell, m_nIconSize, nIconStyle);
                rcCell.left += m_nIconSize + nGap;
            }
        }

        CString strBar = cell.strText;
        // A "<proz>" value is read with atoi and clamped to plus or minus LIST_BAR_FULL, and zero
        // still counts as magnitude 1. The bar is at least 5 pixels long, and continue skips the
        // text.
        if (TakeMarkupPrefix(strBar, " <proz>")) {
            const int nValue = std::clamp(atoi(strBar), -LIST_BAR_FULL, LIST_BAR_FULL);
            const int nMagnitude = std::max(1, std::abs(nValue));
            CRect rcBar = rcCell;
            rcBar.DeflateRect(0, kBarInset);
            rcBar.right = rcBar.left + std::max(kMinBarLength, nMagnitude * rcCell.Width() / LIST_BAR_FULL);
            pDC->FillSolidRect(&rcBar, GetPaletteColor(kTintRow + (nValue >= 0 ? kGreenHue : kRedHue)));
            continue;
        }
        // Strike-through comes first in the font choice; ParseColoredCell never sets both flags.
        pDC->SelectObject(cell.bStrike ? &fontStrike : cell.bBold ? &fontBold : &fontNormal);
        pDC->SetTextColor(crText);
        pDC->DrawText(cell.strText, &rcCell,
                      DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS | ColumnAlignment(this, nColumn));
    }

    // The drop marker runs along the row's top edge, 5 pixels in from each end, after all columns
    // are drawn.
    if ((GetItemState(nRow, LVIS_DROPHILITED) & LVIS_DROPHILITED) != 0) {
        CPen pen(PS_DOT, 1, kDropLine);
        pDC->SelectObject(&pen);
        pDC->MoveTo(rcBounds.left + kDropLineInset, rcBounds.top);
        pDC->LineTo(rcBounds.right - kDropLineInset, rcBounds.top);
    }
}

BOOL CNewListCtrl5::OnEraseBkgnd(CDC* pDC)
{
    // Only columns within MAX_COLORED_COLUMNS are checked; when all of them are white, the plain
    // base background is used.
    const int nColumns = std::min(HeaderColumnCount(this), MAX_COLORED_COLUMNS);
    bool bColored = false;
    for (int nColumn = 0; nColumn < nColumns && !bColored; ++nColumn)
        bColored = m_ColumnBack[nColumn] != kWhite;
    if (!bColored)
        return CNewListCtrl3::OnEraseBkgnd(pDC);

    CRect rcClient;
    GetClientRect(&rcClient);
    CRect rcHeader;
    if (CHeaderCtrl* pHeader = GetHeaderCtrl(); pHeader != nullptr && pHeader->IsWindowVisible())
        pHeader->GetWindowRect(&rcHeader);
    CDCStateSaver saved(pDC);
    // Column strips start at the negated horizontal scroll position, so they follow the columns as
    // the list scrolls.
    int x = -GetScrollPos(SB_HORZ);
    for (int nColumn = 0; nColumn < nColumns; ++nColumn) {
        const CRect rcColumn(x, rcClient.top + rcHeader.Height(), x + GetColumnWidth(nColumn), rcClient.bottom);
        pDC->FillSolidRect(&rcColumn, m_ColumnBack[nColumn]);
        // Each painted strip is excluded from clipping, so the final white fill reaches only the
        // header band and the area right of the last colourable column.
        pDC->ExcludeClipRect(&rcColumn);
        x = rcColumn.right;
    }
    pDC->FillSolidRect(&rcClient, kWhite);
    return TRUE;
}

void CNewListCtrl5::OnLButtonDown(UINT nFlags, CPoint point)
{
    if ((GetExtendedStyle() & LVS_EX_CHECKBOXES) != 0) {
        const int nRow = HitTest(point);
        if (nRow >= 0) {
            CRect rcColumn;
            GetItemRect(nRow, &rcColumn, LVIR_BOUNDS);
            CString strLower = CNewListCtrl2::GetCellText(nRow, 0);
            strLower.MakeLower();
            if (strLower.Find("<tab>") >= 0)
                rcColumn.left += m_nIconSize + m_nIconSize / 4;
            const int nTop = rcColumn.top + (rcColumn.Height() - kCheckHitCentring) / 2;
            if (CRect(rcColumn.left, nTop, rcColumn.left + kCheckHitSize, nTop + kCheckHitSize).PtInRect(point)) {
                // Item-data checks cycle 0, 1, 2 and back to 0; list view checks only toggle
                // between 0 and 1.
                const int nStates = m_bItemDataChecks ? kCheckStates : 2;
                SetCheck(nRow, (GetCheck(nRow) + 1) % nStates);
                return;
            }
        }
    }
    // All other clicks go to CNewListCtrl3's handler.
    CNewListCtrl3::OnLButtonDown(nFlags, point);
}
