/*
 * Owner-draws each row of a report list whose stored cell texts begin with markup tags. DrawItem
 * reads the row kind from column 0's raw text and passes the row to DrawHeadingRow (group,
 * subgroup or rule) or to DrawCellsRow (one cell per header column), then marks a drop target with
 * a dotted line. Fonts and the check image list are built lazily on first use and shared by
 * drawing, measuring and hit testing. CheckArea and OnLButtonDown toggle a row's check when a
 * click lands on column 0's check square. Row tints live in two parallel vectors keyed by item
 * data, and CreateDragImage paints one row into a single-image list for dragging.
 */
#include "framework/controls/new_list_ctrl3.h"

#include <algorithm>
#include <cstdlib>

#include "framework/controls/dc_state_saver.h"
#include "framework/controls/list_cell_markup.h"
#include "framework/controls/list_columns.h"
#include "framework/controls/new_bitmap_x.h"
#include "framework/controls/theme_tables.h"
#include "framework/controls/tint_palette.h"
#include "resources/resource.h"

IMPLEMENT_DYNAMIC(CNewListCtrl3, CNewListCtrl2)

BEGIN_MESSAGE_MAP(CNewListCtrl3, CNewListCtrl2)
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

// Size given to both UI fonts and to the text metrics that set the check size.
constexpr int kFontSize = 90;
constexpr int kMinCheckSize = 16;
/// The check bitmap's cells are this wide; other check sizes resample it.
constexpr int kCheckBitmapCell = 16;
// Number of cells in the check bitmap strip; CreateCheckImages resamples the strip to this many
// squares of m_nCheckSize.
constexpr int kCheckImageCount = 9;
/// Where the check image sits from the top-left of column 0.
constexpr int kCheckOffsetX = 2;
constexpr int kCheckOffsetY = 1;
/// "<tab>" moves a cell this far right.
constexpr int kTabIndent = 20;
/// Inset of the texts of the columns after the first.
constexpr int kCellTextInset = 3;
/// "<icon>" repeats the image this many pixels apart.
constexpr int kIconStep = 16;
/// The bar leaves this much of the cell free at top and bottom and at least this much at its end.
constexpr int kBarInset = 2;
constexpr int kMinBarLength = 5;
constexpr int kDropLineInset = 5;
/// The tint palette's third row holds the row tints.
constexpr int kRowTintFirst = 16;
// Indices 0 to 7 pick palette entries 16 to 23; any other index falls back to white.
constexpr int kRowTintCount = 8;

constexpr COLORREF kDefaultText = RGB(0x1E, 0x1E, 0x1E);
constexpr COLORREF kDisabledText = RGB(0x80, 0x80, 0x80);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kGreenText = RGB(0x00, 0x81, 0x00);
constexpr COLORREF kRedText = RGB(0xC0, 0x00, 0x00);
constexpr COLORREF kBarPositive = RGB(0x32, 0xE0, 0x64);
constexpr COLORREF kBarNegative = RGB(0xE0, 0x50, 0x50);
constexpr COLORREF kDropLine = RGB(0x14, 0x50, 0xA0);

} // namespace

CNewListCtrl3::CNewListCtrl3()
    : m_crGroup(GetThemeColor(THEME_COLOR_MARKUP_GROUP_BACKGROUND)),
      m_crGroupText(GetThemeColor(THEME_COLOR_MARKUP_GROUP_TEXT)),
      m_crSelection(GetThemeColor(THEME_COLOR_SELECTION_BACKGROUND)),
      m_crSelectionText(GetThemeColor(THEME_COLOR_SELECTION_TEXT)), m_crText(kDefaultText),
      m_crDisabledText(kDisabledText), m_crBackground(kWhite)
{
    // The check side follows the text height at kFontSize but never drops below 16, so a font 20
    // pixels tall gives 20 pixel checks and a 13 pixel one gives 16.
    TEXTMETRIC tm {};
    GetFontTextMetrics(tm, kFontSize, nullptr);
    m_nCheckSize = std::max(kMinCheckSize, static_cast<int>(tm.tmHeight));
}

CNewListCtrl3::~CNewListCtrl3()
{
    // Releases the check images and both fonts, which the drawing and measuring code creates
    // lazily.
    m_CheckImages.DeleteImageList();
    m_FontNormal.DeleteObject();
    m_FontBold.DeleteObject();
}

void CNewListCtrl3::PostNcDestroy()
{
    CNewListCtrl2::PostNcDestroy();
    // With m_bAutoDelete set, the object must have been allocated with new, because it deletes
    // itself once the base class is done with the window.
    if (m_bAutoDelete) {
        m_bAutoDelete = FALSE;
        delete this;
    }
}

void CNewListCtrl3::OnDestroy()
{
    // Dropping the check images along with the window lets CreateCheckImages build them again if
    // the control gets a new window.
    m_CheckImages.DeleteImageList();
    CNewListCtrl2::OnDestroy();
}

CString CNewListCtrl3::GetCellText(int nRow, int nColumn)
{
    // Reads the stored text through the base class and removes the markup, so callers that sort or
    // measure see only the visible text.
    return StripMarkup(CNewListCtrl2::GetCellText(nRow, nColumn));
}

CString CNewListCtrl3::StripMarkup(const CString& strStored) { return StripCellMarkup(strStored); }

int CNewListCtrl3::GetCellTextWidth(int nRow, int nColumn)
{
    // The row kind comes from column 0's raw text for every column, so heading and rule rows
    // report width 1 in all their columns.
    if (GetListRowKind(CNewListCtrl2::GetCellText(nRow, 0)) != LIST_ROW_CELLS)
        return 1;
    const CString strText = GetCellText(nRow, nColumn);
    CString strRaw = CNewListCtrl2::GetCellText(nRow, nColumn);
    // Only a raw text that begins with "<b>" is measured in the bold font; any other text uses the
    // control's current font through GetStringWidth.
    if (!TakeMarkupPrefix(strRaw, "<b>"))
        return GetStringWidth(strText) + 1;
    // The bold font may not exist yet if measuring happens before the first draw.
    CreateFonts();
    CClientDC dc(this);
    CDCStateSaver saved(&dc);
    dc.SelectObject(&m_FontBold);
    return dc.GetTextExtent(strText).cx + 1;
}

void CNewListCtrl3::SetRowColorIndex(DWORD_PTR dwData, int nIndex)
{
    // Item data and tint index sit at the same position in two parallel vectors. A linear search
    // finds the entry, so setting the same item data twice overwrites its index instead of adding
    // a second entry.
    const auto it = std::find(m_RowColorData.begin(), m_RowColorData.end(), dwData);
    if (it != m_RowColorData.end()) {
        m_RowColorIndices[static_cast<size_t>(it - m_RowColorData.begin())] = nIndex;
        return;
    }
    m_RowColorData.push_back(dwData);
    m_RowColorIndices.push_back(nIndex);
}

int CNewListCtrl3::GetRowColorIndex(DWORD_PTR dwData) const
{
    const auto it = std::find(m_RowColorData.begin(), m_RowColorData.end(), dwData);
    // Unknown item data yields 0, which RowBackground treats as the first tint rather than as no
    // tint.
    return it != m_RowColorData.end() ? m_RowColorIndices[static_cast<size_t>(it - m_RowColorData.begin())] : 0;
}

void CNewListCtrl3::CreateFonts()
{
    // Each font is created only while its handle is empty, so the repeated calls from drawing and
    // measuring build it once.
    if (m_FontNormal.GetSafeHandle() == nullptr)
        m_FontNormal.CreateUiFont(kFontSize, GetDialogFontName());
    if (m_FontBold.GetSafeHandle() == nullptr)
        m_FontBold.CreateUiBoldFont(kFontSize, GetDialogFontName());
}

void CNewListCtrl3::CreateCheckImages()
{
    // Built once. If the bitmap fails to load, the handle stays empty, the next draw tries again,
    // and DrawCellsRow draws no checks meanwhile.
    if (m_CheckImages.GetSafeHandle() != nullptr)
        return;
    CNewBitmapX bitmap;
    if (!bitmap.Attach(::LoadBitmap(AfxGetResourceHandle(), MAKEINTRESOURCE(IDB_CHECK_BOX_IMAGES))))
        return;
    // The strip is laid out at 16 pixels a cell. For another check size it is resampled so each of
    // the 9 cells becomes m_nCheckSize square; a size of 20 gives a 180 by 20 bitmap.
    if (m_nCheckSize != kCheckBitmapCell)
        bitmap.Resize(kCheckImageCount * m_nCheckSize, m_nCheckSize);
    // Pixels of BITMAP_KEY_COLOR become the mask, so those parts of each check image stay
    // transparent.
    if (m_CheckImages.Create(m_nCheckSize, m_nCheckSize, ILC_COLOR24 | ILC_MASK, kCheckImageCount, 0))
        m_CheckImages.Add(&bitmap, BITMAP_KEY_COLOR);
}

COLORREF CNewListCtrl3::RowBackground(int nRow, BOOL bSelected)
{
    // Selected rows and lists without row colours get the plain background; the selection colour
    // itself is applied by the drawing code.
    if (!m_bRowColors || bSelected)
        return m_crBackground;
    const int nIndex = GetRowColorIndex(GetItemData(nRow));
    // With the full palette, any non-negative index goes straight to GetPaletteColor. Otherwise
    // index 3, for example, maps to palette entry 19, and indices outside 0 to 7 give white.
    if (m_bFullPalette)
        return nIndex < 0 ? kWhite : GetPaletteColor(nIndex);
    return nIndex >= 0 && nIndex < kRowTintCount ? GetPaletteColor(kRowTintFirst + nIndex) : kWhite;
}

void CNewListCtrl3::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    const int nRow = static_cast<int>(lpDrawItemStruct->itemID);
    // Negative item ids and focus-only draw actions are ignored, so a focus change alone repaints
    // nothing.
    if (nRow < 0 || (lpDrawItemStruct->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) == 0)
        return;
    // The check box style is read on the first draw only, so turning LVS_EX_CHECKBOXES on or off
    // later does not change what is drawn.
    if (m_nCheckBoxState < 0)
        m_nCheckBoxState = (GetExtendedStyle() & LVS_EX_CHECKBOXES) != 0 ? 1 : 0;
    const BOOL bDropHighlight = (GetItemState(nRow, LVIS_DROPHILITED) & LVIS_DROPHILITED) != 0;
    CreateFonts();
    if (m_nCheckBoxState > 0)
        CreateCheckImages();

    CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
    CDCStateSaver saved(pDC);
    pDC->SetBkMode(TRANSPARENT);
    const BOOL bSelected = (lpDrawItemStruct->itemState & ODS_SELECTED) != 0;
    const COLORREF crRowBack = RowBackground(nRow, bSelected);
    const CString strRaw = CNewListCtrl2::GetCellText(nRow, 0);
    // Column 0's raw text decides the layout of the whole row.
    if (GetListRowKind(strRaw) == LIST_ROW_CELLS)
        DrawCellsRow(pDC, nRow, bSelected, crRowBack);
    else
        DrawHeadingRow(pDC, nRow, strRaw, bSelected, crRowBack);

    // The drop marker is drawn last so no fill covers it; it runs along the row's top edge, 5
    // pixels in from each end.
    if (bDropHighlight) {
        CRect rcRow;
        GetItemRect(nRow, &rcRow, LVIR_BOUNDS);
        CPen pen(PS_DOT, 1, kDropLine);
        pDC->SelectObject(&pen);
        pDC->MoveTo(rcRow.left + kDropLineInset, rcRow.top);
        pDC->LineTo(rcRow.right - kDropLineInset, rcRow.top);
    }
}

void CNewListCtrl3::DrawHeadingRow(CDC* pDC, int nRow, const CString& strRaw, BOOL bSelected, COLORREF crRowBack)
{
    CString strHeading;
    // Besides the kind, this call yields the heading text without its tag.
    const ListRowKind nKind = GetListRowKind(strRaw, &strHeading);
    CRect rcIcon;
    GetItemRect(nRow, &rcIcon, LVIR_ICON);
    CRect rcRow;
    GetItemRect(nRow, &rcRow, LVIR_LABEL);
    CRect rcBounds;
    GetItemRect(nRow, &rcBounds, LVIR_BOUNDS);
    // The label rectangle is stretched to the row's right end, so a heading spans every column.
    rcRow.right = rcBounds.right;

    // A rule row draws only a horizontal line through the middle of the icon rectangle; nothing is
    // filled and no text is drawn.
    if (nKind == LIST_ROW_RULE) {
        CPen pen(PS_SOLID, 1, bSelected ? m_crSelection : m_crGroup);
        pDC->SelectObject(&pen);
        const int y = rcIcon.top + rcIcon.Height() / 2;
        pDC->MoveTo(rcIcon.left + 1, y);
        pDC->LineTo(rcRow.right, y);
        return;
    }
    // Groups get the group colours and the bold font; subgroups keep the row background and plain
    // text colour with the normal font.
    const BOOL bGroup = nKind == LIST_ROW_GROUP;
    const COLORREF crFill = bSelected ? m_crSelection : (bGroup ? m_crGroup : crRowBack);
    const COLORREF crPlainText = IsWindowEnabled() ? m_crText : m_crDisabledText;
    const COLORREF crText = bSelected ? m_crSelectionText : (bGroup ? m_crGroupText : crPlainText);
    pDC->FillSolidRect(&rcIcon, crFill);
    CImageList* pImages = GetImageList(LVSIL_SMALL);
    const int nImage = GetRowImage(nRow);
    if (pImages != nullptr && nImage >= 0)
        pImages->Draw(pDC, nImage, rcIcon.TopLeft(), bSelected ? ILD_SELECTED : ILD_TRANSPARENT);
    pDC->FillSolidRect(&rcRow, crFill);
    pDC->SelectObject(bGroup ? &m_FontBold : &m_FontNormal);
    pDC->SetTextColor(crText);
    // The heading is padded with a blank on each side and drawn on one line.
    pDC->DrawText(" " + strHeading + " ", &rcRow, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

void CNewListCtrl3::DrawCellsRow(CDC* pDC, int nRow, BOOL bSelected, COLORREF crRowBack)
{
    const COLORREF crFill = bSelected ? m_crSelection : crRowBack;
    const COLORREF crPlainText = bSelected ? m_crSelectionText : (IsWindowEnabled() ? m_crText : m_crDisabledText);
    const UINT nImageStyle = bSelected ? ILD_SELECTED : ILD_TRANSPARENT;
    CImageList* pImages = GetImageList(LVSIL_SMALL);
    // One cell is drawn for each header column, and each cell is parsed from its own raw text.
    const int nColumns = HeaderColumnCount(this);
    for (int nColumn = 0; nColumn < nColumns; ++nColumn) {
        const UINT nAlign = ColumnAlignment(this, nColumn);
        const ScreenCellMarkup cell = ParseScreenCellMarkup(CNewListCtrl2::GetCellText(nRow, nColumn));
        pDC->SelectObject(cell.bBold ? &m_FontBold : &m_FontNormal);
        // A selected row keeps one text colour, so the tag colours never stand on the selection.
        COLORREF crText = crPlainText;
        if (!bSelected && cell.nColor == LIST_CELL_GREEN)
            crText = kGreenText;
        else if (!bSelected && cell.nColor == LIST_CELL_RED)
            crText = kRedText;
        else if (!bSelected && cell.nColor == LIST_CELL_BLUE)
            crText = GetThemeColor(THEME_COLOR_ACCENT_TEXT);
        pDC->SetTextColor(crText);

        CRect rcCell;
        // Column 0 uses its label rectangle, which leaves out the icon area; the other columns
        // take their full bounds.
        GetSubItemRect(nRow, nColumn, nColumn == 0 ? LVIR_LABEL : LVIR_BOUNDS, rcCell);
        if (nColumn == 0) {
            CRect rcIcon;
            GetItemRect(nRow, &rcIcon, LVIR_ICON);
            // An indented row puts its image at the start of the label, in front of the 20 pixel
            // indent, instead of in the icon rectangle.
            const CRect rcImage = cell.bTab ? rcCell : rcIcon;
            pDC->FillSolidRect(&rcImage, crFill);
            const int nImage = GetRowImage(nRow);
            if (pImages != nullptr && nImage >= 0)
                pImages->Draw(pDC, nImage, rcImage.TopLeft(), nImageStyle);
        }
        if (cell.bTab)
            rcCell.left = std::min(rcCell.left + kTabIndent, rcCell.right);
        pDC->FillSolidRect(&rcCell, crFill);
        // After the fills: an indented row's check lies in its image area when the list has no
        // images, and a check larger than the list's own check area reaches into the label.
        if (nColumn == 0 && m_nCheckBoxState > 0 && m_CheckImages.GetSafeHandle() != nullptr) {
            CRect rcCorner;
            // The check sits 2 right and 1 down from the corner of the icon rectangle for indented
            // rows, or of the whole row otherwise. Image 1 shows checked and image 0 unchecked.
            GetItemRect(nRow, &rcCorner, cell.bTab ? LVIR_ICON : LVIR_BOUNDS);
            m_CheckImages.Draw(pDC, GetCheck(nRow) > 0 ? 1 : 0,
                               CPoint(rcCorner.left + kCheckOffsetX, rcCorner.top + kCheckOffsetY), ILD_TRANSPARENT);
        }
        CRect rcText = rcCell;
        if (nColumn > 0)
            rcText.DeflateRect(kCellTextInset, 0);

        // When the cell has no image or the list has no images, an "<icon>" cell falls through to
        // the bar or text branch.
        const int nCellImage = cell.bIcons ? GetCellImage(nRow, nColumn) : -1;
        if (cell.bIcons && pImages != nullptr && nCellImage >= 0) {
            // Only as many images as the cell can show: the count is the user's data.
            const int nFit = std::max(0, rcText.Width() / kIconStep);
            // For a 50 pixel wide text rectangle 3 images fit, so a count of 5 draws 3 images,
            // each 16 pixels right of the last.
            const int nCount = std::min(cell.nIcons, nFit);
            const int y = rcText.top + std::max(0, (rcText.Height() - kIconStep) / 2);
            for (int i = 0; i < nCount; ++i)
                pImages->Draw(pDC, nCellImage, CPoint(rcText.left + i * kIconStep, y), nImageStyle);
        } else if (cell.bBar) {
            const int nWidth = rcText.Width();
            // The length is the share of the width given by nPercent over LIST_BAR_FULL, at least
            // 5 pixels and at most the width less 2. A width of 100 with a value of half
            // LIST_BAR_FULL gives 50. Below 7 pixels of width the upper cap wins, and a negative
            // result is clamped to an empty bar.
            const int nLength = std::min(std::max(std::abs(cell.nPercent) * nWidth / LIST_BAR_FULL, kMinBarLength),
                                         nWidth - kBarInset);
            const CRect rcBar(rcText.left, rcText.top + kBarInset, rcText.left + std::max(nLength, 0),
                              rcText.bottom - kBarInset);
            // The sign alone picks the colour; the magnitude sets the length.
            pDC->FillSolidRect(&rcBar, cell.nPercent >= 0 ? kBarPositive : kBarNegative);
        } else {
            // Texts that do not fit end in an ellipsis and follow the column's header alignment.
            pDC->DrawText(cell.strText, &rcText, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS | nAlign);
        }
    }
}

BOOL CNewListCtrl3::OnEraseBkgnd(CDC* pDC)
{
    CRect rcClient;
    GetClientRect(&rcClient);
    // Only the background colour is painted here; the rows paint themselves in DrawItem.
    pDC->FillSolidRect(&rcClient, m_crBackground);
    return TRUE;
}

CRect CNewListCtrl3::CheckArea(int nRow)
{
    // The "<tab>" search ignores case and looks anywhere in the raw text, not only at its start.
    CString strLower = CNewListCtrl2::GetCellText(nRow, 0);
    strLower.MakeLower();
    CRect rcArea;
    GetItemRect(nRow, &rcArea, strLower.Find("<tab>") >= 0 ? LVIR_ICON : LVIR_BOUNDS);
    rcArea.OffsetRect(kCheckOffsetX, 0);
    // The square is centred vertically. A row 22 pixels high with 16 pixel checks puts its top 3
    // pixels down, and a row shorter than the check aligns it at the top.
    const int nTop = rcArea.top + std::max(0, (rcArea.Height() - m_nCheckSize) / 2);
    return CRect(rcArea.left, nTop, rcArea.left + m_nCheckSize, nTop + m_nCheckSize);
}

void CNewListCtrl3::OnLButtonDown(UINT nFlags, CPoint point)
{
    if ((GetExtendedStyle() & LVS_EX_CHECKBOXES) != 0) {
        const int nRow = HitTest(point);
        // A click on the check square toggles the check and is not passed on, so the base handler
        // never sees it.
        if (nRow >= 0 && CheckArea(nRow).PtInRect(point)) {
            SetCheck(nRow, !GetCheck(nRow));
            return;
        }
    }
    CNewListCtrl2::OnLButtonDown(nFlags, point);
}

POINT* CNewListCtrl3::CreateDragImage(POINT* pHotSpot, int nRow, CImageList* pImage)
{
    CRect rcRow;
    GetItemRect(nRow, &rcRow, LVIR_BOUNDS);
    CHeaderCtrl* pHeader = GetHeaderCtrl();
    CRect rcHeader;
    if (pHeader != nullptr && pHeader->m_hWnd != nullptr)
        pHeader->GetClientRect(&rcHeader);
    pHotSpot->x = rcRow.left + kCheckOffsetX;
    pHotSpot->y = rcRow.top + rcHeader.Height();

    // Width and height are kept at least 1 so the bitmap and the image list can still be created
    // for an empty rectangle.
    const CSize size(std::max(rcRow.Width(), 1), std::max(rcRow.Height(), 1));
    CClientDC screen(this);
    CDC dc;
    dc.CreateCompatibleDC(&screen);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&screen, size.cx, size.cy);
    {
        CDCStateSaver saved(&dc);
        dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, size.cx, size.cy, kWhite);
        // Shifting the viewport by the row's origin lets the code draw with the list's own item
        // rectangles and still land at 0,0 in the bitmap.
        dc.SetViewportOrg(-rcRow.left, -rcRow.top);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(kBlack);
        if (CFont* pFont = GetFont())
            dc.SelectObject(pFont);
        CImageList* pImages = GetImageList(LVSIL_SMALL);
        const int nImage = GetRowImage(nRow);
        if (pImages != nullptr && nImage >= 0) {
            CRect rcIcon;
            GetItemRect(nRow, &rcIcon, LVIR_ICON);
            // The image is drawn onto white, and the list's background colour is reset to none
            // afterwards for normal drawing.
            pImages->SetBkColor(kWhite);
            pImages->Draw(&dc, nImage, rcIcon.TopLeft(), ILD_NORMAL);
            pImages->SetBkColor(CLR_NONE);
        }
        const int nColumns = HeaderColumnCount(this);
        for (int nColumn = 0; nColumn < nColumns; ++nColumn) {
            CRect rcCell;
            GetSubItemRect(nRow, nColumn, LVIR_LABEL, rcCell);
            // Texts come from GetCellText, so the drag image shows them without markup, in the
            // list's font and in black.
            dc.DrawText(" " + GetCellText(nRow, nColumn) + " ", &rcCell,
                        DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | ColumnAlignment(this, nColumn));
        }
    }
    // Any earlier image in the caller's list is discarded; if Create fails, the list is left
    // empty.
    pImage->DeleteImageList();
    // Nothing of the row is key colour, so the whole row drags opaque.
    if (pImage->Create(size.cx, size.cy, ILC_COLOR24 | ILC_MASK, 1, 0))
        pImage->Add(&bitmap, BITMAP_KEY_COLOR);
    return pHotSpot;
}
